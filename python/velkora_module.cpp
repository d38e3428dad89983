// SPDX-License-Identifier: MIT
// The Python module: a flow, its fields, its analysis tools and its pictures as numpy arrays, over the
// same core routines the desktop and the command line call, so that all three agree to the last bit.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>

#include "analysis/circulation.h"
#include "analysis/field_sample_grid.h"
#include "analysis/graph_mode.h"
#include "analysis/stagnation_points.h"
#include "image_surface.h"
#include "interrupt_poll.h"
#include "model/kernels.h"
#include "model/singularity.h"
#include "model/workfile.h"
#include "palette/distribution_palettes.h"
#include "palette/palette_file.h"
#include "platform/data_dir.h"
#include "platform/messages.h"
#include "platform/recording_surface.h"
#include "platform/settings_file.h"
#include "platform/status_sink.h"
#include "platform/string_table.h"
#include "view/view_transform.h"
#include "visual/colour_maps.h"
#include "visual/field_batch.h"
#include "visual/field_grid.h"
#include "visual/rendered_picture.h"
#include "visual/trajectory_tracer.h"

namespace py = pybind11;

namespace velkora::python {

namespace {

// The command line's limits, so that the module refuses what it refuses.
constexpr int MaxPictureSide = 16384;
// Equal to MaxPictureSide squared (16384 x 16384 = 268435456), so under the present side limit the
// largest square picture just passes.
constexpr long long MaxPicturePixels = 1LL << 28;
// Grid's error texts spell this number out, so a change here needs the same change there.
constexpr long MaxGridPoints = 25'000'000;
constexpr long MaxCirculationPoints = 1'000'000;
// The plot window the command line fits a flow to when it draws nothing of its own size.
constexpr int ToolWindowWidth = 900;
// Together with the width this shapes more than pictures: PyFlow fits its stored bounds to this
// window, Grid takes its default sample steps from it and Trace runs its view in it, so another
// size would change their numbers.
constexpr int ToolWindowHeight = 600;

/// Raises a Python exception of the given builtin type with the arguments.
template <typename... Args> [[noreturn]] void Raise(const char* type, Args&&... args) {
    // The exception object is built by calling the Python class, so that an OSError type given an
    // errno and a text fills in its errno and strerror attributes.
    py::object exc = py::module_::import("builtins").attr(type)(std::forward<Args>(args)...);
    // The type is taken from the object made rather than from the name asked for, because calling
    // OSError with an errno can return one of its subclasses.
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exc.ptr())), exc.ptr());
    throw py::error_already_set();
}

[[noreturn]] void RaiseValue(const std::string& text) {
    // pybind11 turns this C++ exception into Python's ValueError. The function does not return,
    // which lets callers such as KernelSetNamed end without a return value.
    throw py::value_error(text);
}

/// After work that polled for Ctrl+C: the signal handler's exception goes up to the caller.
void RaiseIfInterrupted(const InterruptPoll& poll) {
    // The handler's error is still set on this thread, and error_already_set takes it up from
    // there. Call this with the interpreter lock held, after the block that released it and before
    // using results that a stopped loop may have left half filled.
    if (poll.interrupted()) throw py::error_already_set();
}

double Finite(double v, const char* name) {
    // Refuses NaN and both infinities. The value is handed back so that the check can stand inside
    // an initialiser or an argument list.
    if (!std::isfinite(v)) RaiseValue(std::string(name) + " must be finite");
    return v;
}

/// The window's name of a kind in lower case ("source"); empty for a kind only a workfile can bring.
std::string KindName(std::int16_t kind) {
    std::string name(SingularityKindName(kind));
    // std::tolower is defined only for unsigned char values and EOF, hence the parameter type; a
    // plain char may be negative.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

/// "source", "vortex", "dipole", or a whole number (the workfile's kind plus 300) for a foreign kind.
std::int16_t KindFrom(const py::handle& kind) {
    if (py::isinstance<py::str>(kind)) {
        const std::string name = kind.cast<std::string>();
        for (const SingularityKind k : SingularityKinds)
            if (name == KindName(k)) return k;
        RaiseValue("kind is one of 'source', 'vortex', 'dipole' (a sink is a source with negative "
                   "intensity), not '" +
                   name + "'");
    }
    // Python's bool is a subclass of int, so without the second test True would pass as kind 1.
    if (py::isinstance<py::int_>(kind) && !py::isinstance<py::bool_>(kind)) {
        const long long k = kind.cast<long long>();
        // The number is read as long long first, so that 40000 is refused here instead of wrapping
        // to a negative 16-bit kind. Within the range a number is taken whether or not the kind
        // has a name.
        if (k < INT16_MIN || k > INT16_MAX) RaiseValue("a kind number must fit 16 bits");
        return static_cast<std::int16_t>(k);
    }
    throw py::type_error("kind is 'source', 'vortex', 'dipole' or a kind number");
}

py::object KindObject(std::int16_t kind) {
    // The reverse of KindFrom: a kind with a name comes out as that name, another one as its
    // number, and both forms can be given back to KindFrom.
    const std::string name = KindName(kind);
    if (name.empty()) return py::int_(kind);
    return py::str(name);
}

/// A value record of the Python side; the table itself lives in the flow.
struct PySingularity {
    std::int16_t kind = Source;
    double x = 0.0;
    double y = 0.0;
    double intensity = 0.0;
};

/// A flow: the model and nothing else. Its view is fitted to the command line's 900 x 600 window as a
/// loaded file's is, so the bounds read back exactly as `velkora info` prints them.
struct PyFlow {
    FlowModel model;

    PyFlow() {
        // The start-up flow: the start view, a uniform flow of speed 1 along x, no singularities.
        model.uniform = {1.0, 0.0};
    }

    void fitBounds(double xmin, double ymin, double xmax, double ymax) {
        ViewTransform view;
        // FitView updates model.bounds, which is the result kept here; the local view is needed
        // for the call alone and is dropped.
        FitView(view, model.bounds, ToolWindowWidth, ToolWindowHeight, xmin, ymin, xmax, ymax);
    }

    /// The view the command's picture or tool sees in a window of w x h pixels.
    [[nodiscard]] ViewTransform viewFor(int w, int h) const {
        ViewTransform view;
        // FitView gets a copy of the bounds, so looking at a flow in a window of another shape,
        // say 400 x 400, leaves the flow's own bounds as they were.
        ViewBounds b = model.bounds;
        FitView(view, b, w, h, b.xmin, b.ymin, b.xmax, b.ymax);
        return view;
    }
};

using FlowPtr = std::shared_ptr<PyFlow>;

void Warn(std::string_view text) {
    // The copy gives the zero-terminated text that PyErr_WarnEx takes, which a string_view does
    // not promise. The call touches the interpreter, so the lock must be held.
    PyErr_WarnEx(PyExc_UserWarning, std::string(text).c_str(), 1);
}

/// Replaces the flow with a workfile's bytes; ValueError for bytes that are not a workfile.
void DecodeInto(PyFlow& flow, std::span<const std::uint8_t> bytes) {
    if (!IsWorkfile(bytes)) RaiseValue(std::string(LoadString(StringId::UnknownFileType)));
    ViewBounds fileBounds;
    const WorkfileRead r = DecodeWorkfile(bytes, flow.model, fileBounds);
    // The file's bounds are not stored as read: they go through the same fit as in LoadFlowFile,
    // so both ways in give the same view.
    flow.fitBounds(fileBounds.xmin, fileBounds.ymin, fileBounds.xmax, fileBounds.ymax);
    if (r == WorkfileRead::LoadedTooMany) Warn(LoadString(StringId::TooManySingularities));
}

/// A str or path-like object as a file name (os.fspath).
std::string PathArg(const py::handle& path) {
    // os.fspath passes str and bytes through, asks a path-like object for its path, and raises
    // TypeError for anything else, such as an integer.
    py::object p = py::module_::import("os").attr("fspath")(path);
    if (py::isinstance<py::bytes>(p)) return p.cast<std::string>();
    return p.cast<std::string>();
}

/// The command line's text for a file that cannot be opened, without its "velkora COMMAND: " prefix.
std::string CannotOpenText(const std::string& path, const char* reason) {
    return "cannot open " + path + ": " + reason;
}

FlowPtr LoadFlowFile(const py::object& pathArg) {
    const std::string path = PathArg(pathArg);
    // A workfile is a regular file: a FIFO would block the open and a device may never end.
    struct stat st {};
    // stat follows symbolic links, so a link to a workfile passes. When stat itself fails, nothing
    // is decided here and the read below reports the failure.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            Raise("IsADirectoryError", EISDIR, CannotOpenText(path, std::strerror(EISDIR)));
        Raise("OSError", CannotOpenText(path, "not a regular file"));
    }
    auto flow = std::make_shared<PyFlow>();
    ViewBounds fileBounds;
    NullStatusSink status;
    WorkfileRead r;
    {
        // The lock is released for the file access alone. The scope ends before the switch, since
        // raising and warning touch Python objects.
        py::gil_scoped_release release;
        r = ReadWorkfileBinary(path, flow->model, fileBounds, status);
    }
    switch (r) {
    case WorkfileRead::CannotOpen: {
        std::error_code ec;
        // The reader's result says no more than that the open failed, so the path is looked up
        // again to choose between FileNotFoundError and a general OSError. The error_code form
        // keeps exists from throwing; a failed lookup counts as absent.
        const bool exists = std::filesystem::exists(path, ec);
        if (!exists) Raise("FileNotFoundError", ENOENT, CannotOpenText(path, std::strerror(ENOENT)));
        Raise("OSError", CannotOpenText(path, "it cannot be read"));
    }
    case WorkfileRead::NotWorkfile:
        RaiseValue(path + ": not a Velkora workfile (" + std::string(LoadString(StringId::UnknownFileType)) +
                   ")");
    case WorkfileRead::LoadedTooMany:
        Warn(LoadString(StringId::TooManySingularities));
        break;
    case WorkfileRead::Loaded:
        break;
    }
    flow->fitBounds(fileBounds.xmin, fileBounds.ymin, fileBounds.xmax, fileBounds.ymax);
    return flow;
}

// ------------------------------------------------------------------ fields over numpy arrays

enum class Field { Potential, StreamFunction, Pressure, Velocity };

KernelSet KernelSetNamed(const std::string& name) {
    if (name == "display") return KernelSet::Display;
    if (name == "probe") return KernelSet::Probe;
    RaiseValue("kernels is 'display' or 'probe', not '" + name + "'");
}

double FieldAt(const FlowModel& m, Field f, double x, double y, KernelSet set) {
    switch (f) {
    case Field::Potential:
        return PotentialAt(m, x, y, set);
    case Field::StreamFunction:
        return StreamFunctionAt(m, x, y, set);
    case Field::Pressure:
        return PressureAt(m, x, y, set);
    case Field::Velocity:
        break;
    }
    // Velocity has two components and no single value. EvaluateField handles it before it would
    // call this function, so the zero does not reach a caller as a result.
    return 0.0;
}

bool IsPlainNumber(const py::handle& h) {
    // Numpy's float64 scalar derives from Python's float and passes; a float32 scalar, a bool or
    // an array does not and goes through BroadcastPair.
    return PyFloat_Check(h.ptr()) || (PyLong_Check(h.ptr()) && !PyBool_Check(h.ptr()));
}

/// Points in a slice of ShareOut's work: a thread sees Ctrl+C between slices, so a slice stays short.
constexpr std::size_t SlicePoints = 4096;

/// Lines of `lineLength` points to a slice: whole lines, about SlicePoints points, at least one line.
std::size_t LinesPerSlice(std::size_t lineLength) {
    // With 100 points a line this gives 4096 / 100 = 40 lines; with 5000 points it gives 0, raised
    // to 1. The inner max avoids a division by zero. The outer one matters to ShareOut, whose
    // counter would not move with a slice of 0.
    return std::max<std::size_t>(1, SlicePoints / std::max<std::size_t>(1, lineLength));
}

/// Runs work(first, end) over [0, n) in slices of `slice` items on up to four threads with the interpreter
/// released; the calling thread polls for Ctrl+C between its slices, and every thread stops at the next
/// slice once it is seen.
template <typename Work>
void ShareOut(std::size_t n, InterruptPoll& poll, Work work, std::size_t slice = SlicePoints) {
    // Fewer than two full slices stay on the calling thread: with the default slice, 8000 points
    // use one thread and 10000 up to four. hardware_concurrency may return 0 for unknown, which
    // the clamp turns into 1.
    const std::size_t threads =
        n < 2 * slice ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    // Work is handed out by this counter rather than split beforehand: 10000 points in slices of
    // 4096 become [0, 4096), [4096, 8192) and [8192, 10000), each taken by whichever thread is
    // free, so a slow slice does not hold back the others.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    auto run = [&](bool caller) {
        for (;;) {
            if (stop.load()) return;
            // Only the caller's run polls, because InterruptPoll asks Python for signals on the
            // thread that made it; the helpers learn of the press through stop.
            if (caller && poll.escapePressed()) {
                stop.store(true);
                return;
            }
            // fetch_add gives each thread a different start, so slices do not overlap and the
            // threads can fill one output array without a lock, as long as work writes nothing but
            // its own items.
            const std::size_t first = next.fetch_add(slice);
            if (first >= n) return;
            work(first, std::min(n, first + slice));
        }
    };
    // From here to the end of the function no Python object may be touched, not even inside work,
    // which is why callers take raw data pointers beforehand. The lock is taken back after the
    // helpers are joined.
    py::gil_scoped_release release;
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(run, false);
    run(true);
    for (std::thread& h : helpers)
        h.join();
}

/// x and y broadcast against each other as contiguous float64 arrays.
std::pair<py::array_t<double>, py::array_t<double>> BroadcastPair(const py::handle& x, const py::handle& y) {
    py::module_ np = py::module_::import("numpy");
    // Lists, scalars and arrays of other number types become float64 here. An array that already
    // is float64 is handed back without a copy, so the result may be the caller's own memory and
    // must only be read.
    py::object ax = np.attr("asarray")(x, "float64");
    py::object ay = np.attr("asarray")(y, "float64");
    // Shapes that do not fit together raise numpy's own ValueError here. The results are views
    // that may repeat elements through zero strides, so they cannot be walked with a plain pointer
    // until the next step makes them contiguous.
    py::tuple both = np.attr("broadcast_arrays")(ax, ay);
    // asarray keeps a 0-d array 0-d (ascontiguousarray would make it 1-d), so scalars come back scalars.
    return {np.attr("asarray")(both[0], "float64", "C").cast<py::array_t<double>>(),
            np.attr("asarray")(both[1], "float64", "C").cast<py::array_t<double>>()};
}

py::array_t<double> NewLike(const py::array_t<double>& a) {
    // The new array has the shape but no defined contents yet. It is laid out row by row like the
    // arrays from BroadcastPair, so one flat index serves inputs and output. A 0-d input gives an
    // empty shape and one element.
    std::vector<py::ssize_t> shape(a.shape(), a.shape() + a.ndim());
    return py::array_t<double>(shape);
}

/// For a meshgrid pair (X the same along every row, Y along every column) the axes of the grid.
bool MeshAxes(const py::array_t<double>& X, const py::array_t<double>& Y, std::vector<double>& xs,
              std::vector<double>& ys) {
    if (X.ndim() != 2) return false;
    const auto rows = static_cast<std::size_t>(X.shape(0));
    const auto cols = static_cast<std::size_t>(X.shape(1));
    const double* x = X.data();
    const double* y = Y.data();
    // Bytes are compared rather than numbers: NaNs with equal bits then match, and 0.0 and -0.0
    // stay different, so the axis stands for the exact values in the array. Each row of X is held
    // against the first.
    for (std::size_t r = 1; r < rows; ++r)
        if (std::memcmp(x, x + r * cols, cols * sizeof(double)) != 0) return false;
    // Here each row of Y has to repeat its first value. A pair made with numpy's indexing='ij'
    // varies the other way round, fails these tests and is evaluated point by point.
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 1; c < cols; ++c)
            if (std::memcmp(&y[r * cols], &y[r * cols + c], sizeof(double)) != 0) return false;
    // For X = [[1, 2, 3], [1, 2, 3]] and Y = [[5, 5, 5], [6, 6, 6]] the axes become xs = {1, 2, 3}
    // and ys = {5, 6}.
    xs.assign(x, x + cols);
    ys.resize(rows);
    for (std::size_t r = 0; r < rows; ++r)
        ys[r] = y[r * cols];
    return true;
}

ScalarField PictureField(Field f) {
    // Pressure takes the default, since PI is the squared speed u^2 + v^2. Velocity would land
    // there too, but EvaluateField deals with it before it asks for a picture field.
    switch (f) {
    case Field::Potential:
        return ScalarField::Potential;
    case Field::StreamFunction:
        return ScalarField::StreamFunction;
    default:
        return ScalarField::SquaredSpeed;
    }
}

/// The display kernels run in the colour maps' vector loops unless exact values are asked for; the probe
/// kernels have only their scalar form.
bool VectorEvaluation(KernelSet set, bool exact) {
    return set == KernelSet::Display && !exact;
}

py::object EvaluateField(const PyFlow& flow, Field field, const py::handle& x, const py::handle& y,
                         const std::string& kernels, bool exact) {
    const KernelSet set = KernelSetNamed(kernels);
    const bool vector = VectorEvaluation(set, exact);
    const FlowModel& m = flow.model;
    // Two plain numbers skip numpy altogether. They still go through the same batched routines as
    // an array when the vector kernels are in use, which is what lets a point have the same value
    // alone or in an array.
    if (IsPlainNumber(x) && IsPlainNumber(y)) {
        const double px = x.cast<double>();
        const double py_ = y.cast<double>();
        if (!vector) {
            if (field == Field::Velocity) {
                const Velocity w = VelocityAt(m, px, py_, set);
                return py::make_tuple(w.u, w.v);
            }
            return py::float_(FieldAt(m, field, px, py_, set));
        }
        thread_local PointScratch scratch;
        double u = 0.0;
        double v = 0.0;
        if (field == Field::Velocity) {
            EvaluateVelocityPointsBatched(m, std::span(&px, 1), std::span(&py_, 1), std::span(&u, 1),
                                          std::span(&v, 1), scratch);
            return py::make_tuple(u, v);
        }
        EvaluatePointsBatched(m, PictureField(field), std::span(&px, 1), std::span(&py_, 1), std::span(&u, 1),
                              scratch);
        return py::float_(u);
    }
    // From here on x and y have one common shape and n points, even if one was a scalar and the
    // other an array. X and Y stay in scope to the end, which keeps xs and ys valid while the lock
    // is released.
    auto [X, Y] = BroadcastPair(x, y);
    const auto n = static_cast<std::size_t>(X.size());
    const double* xs = X.data();
    const double* ys = Y.data();
    InterruptPoll poll;
    py::array_t<double> out = NewLike(X);
    double* o = out.mutable_data();
    if (field == Field::Velocity) {
        py::array_t<double> outV = NewLike(X);
        double* ov = outV.mutable_data();
        ShareOut(n, poll, [&](std::size_t first, std::size_t end) {
            if (vector) {
                // Each thread that runs this lambda gets a scratch of its own, so the helpers do
                // not write into each other's working memory.
                thread_local PointScratch scratch;
                const std::size_t count = end - first;
                EvaluateVelocityPointsBatched(m, std::span(xs + first, count), std::span(ys + first, count),
                                              std::span(o + first, count), std::span(ov + first, count),
                                              scratch);
                return;
            }
            for (std::size_t i = first; i < end; ++i) {
                const Velocity w = VelocityAt(m, xs[i], ys[i], set);
                o[i] = w.u;
                ov[i] = w.v;
            }
        });
        // After a stop some slices were not computed and their elements are undefined, so the
        // exception drops the arrays instead of letting them be returned.
        RaiseIfInterrupted(poll);
        // Scalars that took the array way, such as numpy float32 values, arrive as 0-d arrays and
        // leave as plain floats.
        if (X.ndim() == 0) return py::make_tuple(o[0], ov[0]);
        return py::make_tuple(out, outV);
    }
    const ScalarField f = PictureField(field);
    std::vector<double> axisX;
    std::vector<double> axisY;
    // The mesh way is open to the vector kernels only. MeshAxes accepts nothing but 2-d pairs, so
    // the 0-d case handled at the end cannot occur in this branch.
    if (vector && MeshAxes(X, Y, axisX, axisY)) {
        // A meshgrid goes column by column, as the colour maps evaluate: the same values, at less cost.
        const std::size_t cols = axisX.size();
        // The items shared out are column numbers. A slice writes from o + first on, with cols as
        // the distance between rows: in a 3 x 5 mesh, column 2 fills elements 2, 7 and 12. Slices
        // thus touch different elements of the same rows.
        ShareOut(
            cols, poll,
            [&](std::size_t first, std::size_t end) {
                thread_local PointScratch scratch;
                EvaluateMeshBatched(m, f, std::span(axisX).subspan(first, end - first), axisY,
                                    std::span(o + first, n - first), cols, scratch);
            },
            LinesPerSlice(axisY.size()));
        RaiseIfInterrupted(poll);
        return out;
    }
    ShareOut(n, poll, [&](std::size_t first, std::size_t end) {
        if (vector) {
            thread_local PointScratch scratch;
            const std::size_t count = end - first;
            EvaluatePointsBatched(m, f, std::span(xs + first, count), std::span(ys + first, count),
                                  std::span(o + first, count), scratch);
            return;
        }
        for (std::size_t i = first; i < end; ++i)
            o[i] = FieldAt(m, field, xs[i], ys[i], set);
    });
    RaiseIfInterrupted(poll);
    if (X.ndim() == 0) return py::float_(o[0]);
    return out;
}

// ------------------------------------------------------------------ palettes and pictures

std::filesystem::path ModulePath() {
    Dl_info info{};
    // dladdr finds the shared object that holds this function's address, which is the module's own
    // file rather than the Python program. On failure the empty path makes ModuleDataDirectory
    // skip the places beside the module.
    if (dladdr(reinterpret_cast<void*>(&ModulePath), &info) == 0 || !info.dli_fname) return {};
    std::error_code ec;
    // The name may be relative to the working directory, as it was given when the module was
    // loaded.
    return std::filesystem::absolute(info.dli_fname, ec);
}

/// The distribution's data folder: $VELKORA_DATA_DIR; the build tree's share/velkora beside build/python;
/// <prefix>/share/velkora for a module in <prefix>/lib/python3/dist-packages; else the interpreter's
/// prefix (/usr/bin/python3 finds /usr/share/velkora).
std::filesystem::path ModuleDataDirectory() {
    const std::filesystem::path module = ModulePath();
    std::error_code ec;
    if (!module.empty()) {
        const EnvironmentLookup env = [](const char* name) { return std::getenv(name); };
        std::filesystem::path found = FindDataDirectory(module, env);
        if (!found.empty()) return found;
        // For /usr/lib/python3/dist-packages/velkora.so the four steps up are dist-packages,
        // python3, lib and /usr, which gives /usr/share/velkora.
        const std::filesystem::path installed =
            module.parent_path().parent_path().parent_path().parent_path() / "share" / "velkora";
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return DataDirectory();
}

/// Keeps the messages a palette load shows, for the exception.
class KeptMessages final : public Messages {
  public:
    // Answers at once without a window, so that loading a palette cannot wait for a user.
    MessageResult Show(MessageOwner, std::string_view text, std::string_view, MessageIcon,
                       MessageButtons) override {
        // Later messages are ignored; ChoosePalette uses the kept one as the text of its OSError.
        if (first.empty()) first = std::string(text);
        return MessageResult::Ok;
    }
    std::string first;
};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

/// The palette a picture paints with: the default one (as `velkora render` chooses it), a shipped palette
/// by name ("Ocean.pal"), or a palette file.
ColorPalette ChoosePalette(const std::optional<std::string>& name) {
    if (!name) {
        PaletteState state;
        KeptMessages messages;
        LoadDefaultPalette(state, SettingsFilePath(), ModuleDataDirectory(), messages);
        // An empty palette name is taken as the sign that no default could be loaded. The message
        // kept on the way explains why, and a fixed text stands in when there was none.
        if (state.currentPaletteName.empty())
            Raise("OSError", messages.first.empty() ? std::string("no default palette") : messages.first);
        return state.colors;
    }
    std::error_code ec;
    // A file of that name wins over a shipped palette: with an Ocean.pal in the working directory
    // that file is read, without one the shipped palette is made. The match with shipped names
    // ignores case, so "ocean.pal" works too.
    if (!std::filesystem::exists(*name, ec)) {
        for (const DistributionPalette& p : DistributionPalettes())
            if (Lower(std::string(p.fileName)) == Lower(*name)) return p.make();
    }
    ColorPalette colors;
    switch (ReadPaletteFile(*name, colors)) {
    case PaletteFileStatus::Ok:
        return colors;
    case PaletteFileStatus::Short: // painted with what was read, as the simulator does after its message
        Warn(PaletteLoadReadError);
        return colors;
    default:
        if (!std::filesystem::exists(*name, ec))
            Raise("FileNotFoundError", ENOENT, std::string(PaletteOpenError) + " " + *name);
        Raise("OSError", std::string(PaletteOpenError) + " " + *name);
    }
}

std::pair<int, int> PictureSize(const py::handle& size, const char* name) {
    std::pair<long long, long long> pair;
    try {
        // Read as 64-bit numbers so that an oversized side such as 5000000000 reaches the limit
        // check below. Values that are not whole numbers fail the cast and get the message about
        // the right form.
        pair = size.cast<std::pair<long long, long long>>();
    } catch (const py::cast_error&) {
        RaiseValue(std::string(name) + " is a pair of whole numbers (width, height)");
    }
    // The sides are tested before the product, so the multiplication sees no value above 16384 and
    // cannot overflow. After this the casts to int lose nothing.
    if (pair.first <= 0 || pair.second <= 0 || pair.first > MaxPictureSide || pair.second > MaxPictureSide ||
        pair.first * pair.second > MaxPicturePixels)
        RaiseValue(std::string(name) + " is too large: at most " + std::to_string(MaxPictureSide) +
                   " pixels a side and " + std::to_string(MaxPicturePixels) + " pixels in all");
    return {static_cast<int>(pair.first), static_cast<int>(pair.second)};
}

std::vector<EmissionClick> Clicks(const py::handle& points, bool square, const char* name) {
    std::vector<EmissionClick> out;
    // Takes any Python iterable and keeps its order. One malformed or non-finite point refuses the
    // whole list before anything is drawn.
    for (const py::handle p : points) {
        std::pair<double, double> xy;
        try {
            xy = p.cast<std::pair<double, double>>();
        } catch (const py::cast_error&) {
            RaiseValue(std::string(name) + " is a pair (x, y)");
        }
        out.push_back({square, Finite(xy.first, name), Finite(xy.second, name)});
    }
    return out;
}

py::array_t<std::uint8_t> Render(const PyFlow& flow, const std::string& picture, const py::object& size,
                                 const py::object& device, const py::object& paletteArg,
                                 const py::object& particles, const py::object& squares) {
    const std::optional<std::string> palette =
        paletteArg.is_none() ? std::nullopt : std::optional<std::string>(PathArg(paletteArg));
    const std::optional<FlowLineKind> kind = FlowLineKindFromName(picture);
    if (!kind)
        RaiseValue("picture is one of trajectory, phi, psi, bands, pressure, vectors, not '" + picture + "'");
    const auto [w, h] = PictureSize(size, "size");
    const auto [horzRes, vertRes] = device.is_none() ? std::pair{w, h} : PictureSize(device, "device");
    std::vector<EmissionClick> clicks = Clicks(particles, false, "a particle's start");
    const std::vector<EmissionClick> more = Clicks(squares, true, "a square's start");
    clicks.insert(clicks.end(), more.begin(), more.end());
    // Only the pictures painted from a palette need one, as on the command line.
    const ColorPalette colors = PaintsWithPalette(*kind) ? ChoosePalette(palette) : ColorPalette{};

    const ViewTransform view = flow.viewFor(w, h);
    auto surface = std::make_unique<ImageSurface>(w, h, horzRes, vertRes);
    InterruptPoll poll;
    {
        // The arguments that need Python (size, palette, clicks) are converted by now. The drawing
        // works on C++ data, and the poll takes the lock for itself when it needs it.
        py::gil_scoped_release release;
        // A fresh store for every call, so a range found for one picture does not carry over into
        // the next.
        ScaleRangeStore scale;
        PictureContext ctx{flow.model, view, *surface, poll};
        (void)DrawRenderedPicture(*kind, ctx, colors, scale, clicks);
    }
    // A picture cut short by Ctrl+C is thrown away rather than returned half painted.
    RaiseIfInterrupted(poll);
    // Height comes first: a picture of size (900, 600) becomes an array of 600 x 900 x 3, which
    // copyRgb fills in the same row order.
    py::array_t<std::uint8_t> out({h, w, 3});
    surface->copyRgb(out.mutable_data());
    return out;
}

py::bytes PngBytes(const py::array_t<std::uint8_t>& rgb) {
    const auto h = static_cast<std::size_t>(rgb.shape(0));
    const auto w = static_cast<std::size_t>(rgb.shape(1));
    std::string raw;
    raw.reserve(h * (3 * w + 1));
    const auto* p = reinterpret_cast<const char*>(rgb.data());
    for (std::size_t r = 0; r < h; ++r) {
        raw += '\0'; // no filter
        raw.append(p + r * 3 * w, 3 * w);
    }
    // Python's own zlib module does the checksum and the compression, so the interpreter lock has
    // to be held throughout.
    py::module_ zlib = py::module_::import("zlib");
    auto chunk = [&](const char* type, const std::string& data) {
        std::string c;
        const auto n = static_cast<std::uint32_t>(data.size());
        // PNG stores numbers with the most significant byte first: a length of 900 = 0x384 goes
        // out as 00 00 03 84. It counts the data alone, without the four type letters.
        for (int s = 24; s >= 0; s -= 8)
            c += static_cast<char>((n >> s) & 0xFF);
        const std::string body = std::string(type) + data;
        // The checksum covers the type and the data but not the length, which is why it is taken
        // over body.
        const auto crc = zlib.attr("crc32")(py::bytes(body)).cast<std::uint32_t>();
        c += body;
        for (int s = 24; s >= 0; s -= 8)
            c += static_cast<char>((crc >> s) & 0xFF);
        return c;
    };
    std::string header;
    for (const std::uint32_t v : {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)})
        for (int s = 24; s >= 0; s -= 8)
            header += static_cast<char>((v >> s) & 0xFF);
    // The explicit length is needed because the text holds zero bytes; without it the string would
    // end after the second byte. With these five the 13 bytes of IHDR are complete, after four for
    // each side.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    const std::string compressed = zlib.attr("compress")(py::bytes(raw), 6).cast<std::string>();
    return py::bytes(std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed) +
                     chunk("IEND", ""));
}

// ------------------------------------------------------------------ tools

py::tuple Grid(const PyFlow& flow, const std::string& quantity, std::optional<long> nx,
               std::optional<long> ny) {
    const std::optional<GridQuantity> q = GridQuantityNamed(quantity);
    if (!q) RaiseValue("quantity is one of phi, psi, pi, u, v, speed, not '" + quantity + "'");
    // A count is checked only when given. The bound also keeps the later cast to int exact.
    for (const auto& [count, name] : {std::pair{nx, "nx"}, std::pair{ny, "ny"}})
        if (count && (*count < 1 || *count > MaxGridPoints))
            RaiseValue(std::string(name) + " takes a positive whole number up to 25000000");
    const FlowModel& m = flow.model;
    const ViewBounds& v = m.bounds;
    // Without counts, the samples of a colour map's paint pass in a 900 x 600 window, as `velkora grid`.
    const ColourMapGrid g = ColourMapGridFor(m, ToolWindowWidth, ToolWindowHeight);
    std::vector<double> xs;
    std::vector<double> ys;
    // The two directions are chosen separately: with nx alone, y still takes the colour map's
    // samples.
    if (nx)
        xs = EvenAxis(v.xmin, v.xmax, static_cast<int>(*nx));
    else
        SampleAxis(v.xmin, g.dx, v.xmax, xs);
    if (ny)
        ys = EvenAxis(v.ymin, v.ymax, static_cast<int>(*ny));
    else
        SampleAxis(v.ymin, g.dy, v.ymax, ys);
    // Two counts may each pass and still be too many together, such as 25000000 and 2. The product
    // is formed in doubles, so it cannot wrap as an integer would.
    if (static_cast<double>(xs.size()) * static_cast<double>(ys.size()) > MaxGridPoints)
        RaiseValue("the grid has more than 25000000 points");
    // Rows are y and columns are x, so the value for (x[c], y[r]) lies at out[r * cols + c].
    py::array_t<double> values({static_cast<py::ssize_t>(ys.size()), static_cast<py::ssize_t>(xs.size())});
    double* out = values.mutable_data();
    const std::size_t cols = xs.size();
    InterruptPoll poll;
    // Whole rows per slice, about SlicePoints points each: ShareOut hands out indices, here row numbers, and
    // polls for Ctrl+C only between slices (4096 rows a slice kept a 5000 x 5000 grid from stopping for a
    // minute).
    ShareOut(
        ys.size(), poll,
        [&](std::size_t first, std::size_t end) {
            // Each row is sampled with a single y into its own stretch of the array, so slices on
            // different threads write apart from each other.
            for (std::size_t r = first; r < end; ++r)
                SampleFieldGrid(m, *q, xs, std::span<const double>(&ys[r], 1),
                                std::span<double>(out + r * cols, cols));
        },
        LinesPerSlice(cols));
    RaiseIfInterrupted(poll);
    return py::make_tuple(py::array_t<double>(static_cast<py::ssize_t>(xs.size()), xs.data()),
                          py::array_t<double>(static_cast<py::ssize_t>(ys.size()), ys.data()), values);
}

py::tuple Trace(const PyFlow& flow, double x, double y, int mode) {
    // This check is what makes the cast to TraceMode below valid, since a cast would take other
    // numbers unasked.
    if (mode < 1 || mode > 3) RaiseValue("mode is 1, 2 or 3");
    Finite(x, "x");
    Finite(y, "y");
    const ViewTransform view = flow.viewFor(ToolWindowWidth, ToolWindowHeight);
    std::vector<WorldPoint> points;
    InterruptPoll poll;
    TrajectoryEnd end;
    {
        py::gil_scoped_release release;
        // The same tracer that draws the picture, drawing on a surface nobody looks at.
        RecordingSurface surface(ToolWindowWidth, ToolWindowHeight);
        PictureContext ctx{flow.model, view, surface, poll};
        end = TraceTrajectory(ctx, x, y, static_cast<TraceMode>(mode), &points);
    }
    RaiseIfInterrupted(poll);
    // A trace without vertices gives an array of shape (0, 2), so a caller can take the columns
    // without a special case.
    py::array_t<double> out({static_cast<py::ssize_t>(points.size()), py::ssize_t{2}});
    double* o = out.mutable_data();
    for (const WorldPoint& p : points) {
        *o++ = p.x;
        *o++ = p.y;
    }
    return py::make_tuple(out, TrajectoryEndName(end));
}

py::array_t<double> Stagnation(const PyFlow& flow) {
    std::vector<StagnationPoint> found;
    {
        // The search gets no poll, so there is no interrupt to raise afterwards.
        py::gil_scoped_release release;
        found = FindStagnationPoints(flow.model, flow.model.bounds);
    }
    py::array_t<double> out({static_cast<py::ssize_t>(found.size()), py::ssize_t{3}});
    double* o = out.mutable_data();
    for (const StagnationPoint& p : found) {
        *o++ = p.x;
        *o++ = p.y;
        *o++ = p.pi;
    }
    return out;
}

double Circulation(const PyFlow& flow, double x0, double y0, double x1, double y1, bool ellipse,
                   long points) {
    const char* names[] = {"x0", "y0", "x1", "y1"};
    const double c[] = {x0, y0, x1, y1};
    for (int i = 0; i < 4; ++i)
        Finite(c[i], names[i]);
    if (points <= 0 || points > MaxCirculationPoints)
        RaiseValue("points must be from 1 to " + std::to_string(MaxCirculationPoints));
    const ContourBox box = ContourBoxFromCorners(x0, y0, x1, y1);
    // Tested on the box, the form in which the walk gets the corners. Only a width or height of
    // exactly zero is refused here; sides too small for the number of steps show up as an empty
    // result below.
    if (box.x1 == box.x0 || box.yt == box.yb) RaiseValue("the contour box has zero width or zero height");
    InterruptPoll poll;
    std::optional<double> gamma;
    {
        py::gil_scoped_release release;
        gamma = ContourCirculation(flow.model, box, ellipse ? EllipticalContour : RectangularContour,
                                   static_cast<std::int32_t>(points), &poll);
    }
    // The interrupt is looked at first, so a stopped walk raises the signal handler's exception
    // and is not mistaken for one whose steps were too small.
    RaiseIfInterrupted(poll);
    if (!gamma) RaiseValue("the steps are too small for the box's coordinates");
    return *gamma;
}

py::tuple Graph(const PyFlow& flow, double x1, double y1, double x2, double y2, const std::string& quantity) {
    std::optional<GraphQuantity> q;
    if (quantity == "across") q = GraphQuantity::Across;
    if (quantity == "phi") q = GraphQuantity::Potential;
    if (quantity == "psi") q = GraphQuantity::StreamFunction;
    if (quantity == "pi") q = GraphQuantity::Pressure;
    if (!q) RaiseValue("quantity is one of across, phi, psi, pi, not '" + quantity + "'");
    const char* names[] = {"x1", "y1", "x2", "y2"};
    const double c[] = {x1, y1, x2, y2};
    for (int i = 0; i < 4; ++i)
        Finite(c[i], names[i]);
    // Both coordinates have to be equal for a refusal; a vertical or horizontal line shares just
    // one and passes.
    if (x1 == x2 && y1 == y2) RaiseValue("the line has length 0");
    const std::optional<GraphTable> table = SampleGraph(flow.model, *q, x1, y1, x2, y2);
    // Without a table the caller still gets three values to unpack: an array of shape (0, 3) and
    // two None.
    if (!table)
        return py::make_tuple(py::array_t<double>(std::vector<py::ssize_t>{0, 3}), py::none(), py::none());
    py::array_t<double> out({static_cast<py::ssize_t>(table->samples.size()), py::ssize_t{3}});
    double* o = out.mutable_data();
    for (const GraphSample& s : table->samples) {
        *o++ = s.x;
        *o++ = s.y;
        *o++ = s.value;
    }
    return py::make_tuple(out, table->min, table->max);
}

// ------------------------------------------------------------------ the singularity list

/// `flow.singularities`: a live view of the flow's table.
struct SingularityList {
    // Shared ownership keeps the flow alive while a script holds only the list, and edits through
    // the list change the flow itself.
    FlowPtr flow;
};

int Index(const SingularityList& list, long long i) {
    const int n = list.flow->model.table.count;
    // Negative indices count from the end as in Python: with three entries -1 becomes 2, while -4
    // becomes -1 and is refused by the next test.
    if (i < 0) i += n;
    // IndexError matters beyond its message: the list defines no __iter__, so a Python for loop
    // counts up from 0 and stops at this exception.
    if (i < 0 || i >= n) throw py::index_error("singularity index out of range");
    return static_cast<int>(i);
}

PySingularity ToPy(const Singularity& s) {
    // A copy is made, so later changes of the table do not reach a Singularity handed out earlier.
    return {s.kind, s.x, s.y, s.intensity};
}

void Append(PyFlow& flow, const PySingularity& s) {
    // A full table raises and keeps the entries it has. A caller that adds several must therefore
    // work on a copy if it wants all or nothing, as the singularities setter does.
    if (AppendSingularity(flow.model.table, s.kind, s.x, s.y, s.intensity) == AppendResult::TableFull)
        RaiseValue(std::string(LoadString(StringId::TooManySingularities)) + " (at most " +
                   std::to_string(SingularityCapacity) + ")");
}

PySingularity MakeSingularity(const py::handle& kind, double x, double y, double intensity) {
    return {KindFrom(kind), Finite(x, "x"), Finite(y, "y"), Finite(intensity, "intensity")};
}

std::tuple<int, int, int> Rgb(ColorRef c) {
    return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
            static_cast<int>((c >> 16) & 0xFF)};
}

ColorRef FromRgb(const std::tuple<int, int, int>& rgb) {
    const auto [r, g, b] = rgb;
    for (const int v : {r, g, b})
        if (v < 0 || v > 255) RaiseValue("a colour is (red, green, blue) with each from 0 to 255");
    // (255, 128, 0) becomes 0x0080FF, with red in the lowest byte. The range is checked first
    // because a red of 256 would spill into the green byte.
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) | (static_cast<ColorRef>(b) << 16);
}

std::string Repr(const PyFlow& f) {
    const FlowModel& m = f.model;
    // A number printed with %.6g takes at most 13 characters, as in -1.23457e+308, so the whole
    // text stays well under 256 bytes.
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "<velkora.Flow: %d singularities, uniform (%.6g, %.6g), bounds (%.6g, %.6g, %.6g, %.6g)>",
                  m.table.count, m.uniform.speed, m.uniform.angle, m.bounds.xmin, m.bounds.ymin,
                  m.bounds.xmax, m.bounds.ymax);
    return buf;
}

} // namespace

} // namespace velkora::python

using namespace velkora;
using namespace velkora::python;

PYBIND11_MODULE(velkora, mod) {
    mod.doc() =
        "Velkora: two-dimensional potential flow.\n\n"
        "A Flow holds singularities (sources, sinks, vortices, dipoles) in a uniform flow. Its fields "
        "(velocity, phi, psi, pressure) evaluate over numpy arrays, its tools (grid, trace, stagnation "
        "points, circulation, graph) give what the `velkora` command line prints, bit for bit, and "
        "render() gives the pixels of `velkora render`.";

    py::class_<PySingularity>(mod, "Singularity",
                              "One point singularity: kind ('source', 'vortex', 'dipole', or the number of a "
                              "kind a file brought), position (x, y) and intensity (a sink is a source with "
                              "negative intensity; a positive vortex turns counter-clockwise).")
        .def(py::init([](const py::handle& kind, double x, double y, double intensity) {
                 return MakeSingularity(kind, x, y, intensity);
             }),
             py::arg("kind"), py::arg("x"), py::arg("y"), py::arg("intensity"))
        .def_property_readonly(
            "kind", [](const PySingularity& s) { return KindObject(s.kind); },
            "'source', 'vortex', 'dipole', or the kind number a file holds (plus 300).")
        .def_readonly("x", &PySingularity::x, "Position across.")
        .def_readonly("y", &PySingularity::y, "Position upwards.")
        .def_readonly("intensity", &PySingularity::intensity,
                      "Strength Q, circulation Gamma or dipole moment m.")
        .def("__eq__",
             [](const PySingularity& a, const PySingularity& b) {
                 return a.kind == b.kind && a.x == b.x && a.y == b.y && a.intensity == b.intensity;
             })
        .def("__iter__",
             [](const PySingularity& s) {
                 // The four values come in the constructor's order, so Singularity(*s) makes an
                 // equal one and a script can unpack it like a tuple.
                 return py::iter(py::make_tuple(KindObject(s.kind), s.x, s.y, s.intensity));
             })
        .def("__repr__", [](const PySingularity& s) {
            // Python's repr of a float is the shortest text that reads back as the same value, so
            // the numbers lose nothing when the line is used as code.
            return "Singularity(" + py::repr(KindObject(s.kind)).cast<std::string>() + ", " +
                   py::repr(py::float_(s.x)).cast<std::string>() + ", " +
                   py::repr(py::float_(s.y)).cast<std::string>() + ", " +
                   py::repr(py::float_(s.intensity)).cast<std::string>() + ")";
        });

    py::class_<SingularityList>(mod, "SingularityList",
                                "The flow's singularities in table order (the order of every sum): index, "
                                "iterate, `del flow.singularities[i]` (the rest close up), assign a "
                                "Singularity to an index, clear().")
        .def("__len__", [](const SingularityList& l) { return l.flow->model.table.count; })
        .def("__getitem__",
             [](const SingularityList& l, long long i) { return ToPy(l.flow->model.table[Index(l, i)]); })
        .def("__setitem__",
             [](SingularityList& l, long long i, const PySingularity& s) {
                 // Index throws before anything is written. The four fields are set in place, so
                 // the entry keeps its position in the table and with it in the order of the sums.
                 Singularity& r = l.flow->model.table[Index(l, i)];
                 r.kind = s.kind;
                 r.x = s.x;
                 r.y = s.y;
                 r.intensity = s.intensity;
             })
        .def("__delitem__",
             [](SingularityList& l, long long i) { RemoveSingularity(l.flow->model.table, Index(l, i)); })
        .def(
            "clear", [](SingularityList& l) { ClearSingularities(l.flow->model.table); },
            "Removes every singularity.")
        .def("__repr__", [](const SingularityList& l) {
            py::list items;
            for (const Singularity& s : l.flow->model.table)
                items.append(ToPy(s));
            return py::repr(items).cast<std::string>();
        });

    // The shared_ptr holder is what lets SingularityList refer to the same flow object that Python
    // holds.
    py::class_<PyFlow, FlowPtr> flow(
        mod, "Flow",
        "A potential flow: up to 160 singularities in a uniform flow, with the view bounds, the trajectory "
        "steps and the draw options a workfile holds.\n\nFlow() is the start-up flow: view x in [-15, 15], "
        "y in [-10, 10], a uniform flow of speed 1 along x, no singularities.");
    flow.def(py::init<>())
        .def_static(
            "load", &LoadFlowFile, py::arg("path"),
            "Reads a workfile (.xyb). FileNotFoundError or OSError when it cannot be opened, ValueError "
            "for a file that is not a workfile; a warning when only its first 160 singularities fit.")
        .def_static(
            "from_bytes",
            [](const py::bytes& b) {
                const std::string data = b;
                auto f = std::make_shared<PyFlow>();
                DecodeInto(*f, std::span<const std::uint8_t>(
                                   reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
                return f;
            },
            py::arg("data"), "A flow from a workfile's bytes; ValueError for bytes that are not a workfile.")
        .def(
            "to_bytes",
            [](const PyFlow& f) {
                const std::vector<std::uint8_t> b = EncodeWorkfile(f.model);
                return py::bytes(reinterpret_cast<const char*>(b.data()), b.size());
            },
            "The workfile's bytes, as the desktop saves them.")
        .def(
            "save",
            [](const PyFlow& f, const py::object& pathArg) {
                const std::string path = PathArg(pathArg);
                NullStatusSink status;
                std::string error;
                std::int16_t ok;
                {
                    py::gil_scoped_release release;
                    ok = WriteWorkfileBinary(path, f.model, status, &error);
                }
                if (!ok) Raise("OSError", error.empty() ? "Cannot write " + path : error);
            },
            py::arg("path"),
            "Writes the workfile; a failed save leaves an existing file as it was (OSError).")
        .def(
            "copy", [](const PyFlow& f) { return std::make_shared<PyFlow>(f); }, "An independent copy.")
        .def("__copy__", [](const PyFlow& f) { return std::make_shared<PyFlow>(f); })
        .def("__deepcopy__", [](const PyFlow& f, py::dict) { return std::make_shared<PyFlow>(f); })
        .def("__repr__", &Repr)
        .def_property(
            "singularities", [](const FlowPtr& f) { return SingularityList{f}; },
            [](PyFlow& f, const py::iterable& items) {
                // New entries are gathered in a staged copy with an empty table, and the flow's
                // table is replaced only at the end. An error at the third of five items leaves
                // the old list as it was, and assigning flow.singularities to itself works because
                // the source is still full while it is read.
                FlowModel copy = f.model;
                ClearSingularities(copy.table);
                PyFlow staged{f};
                staged.model = copy;
                for (const py::handle item : items) {
                    // Both forms may be mixed in one list. A Singularity goes in as it is; another
                    // item is turned into a tuple of four and checked by MakeSingularity.
                    if (py::isinstance<PySingularity>(item)) {
                        Append(staged, item.cast<PySingularity>());
                    } else {
                        const auto t = item.cast<py::tuple>();
                        if (t.size() != 4) RaiseValue("a singularity is (kind, x, y, intensity)");
                        Append(staged, MakeSingularity(t[0], t[1].cast<double>(), t[2].cast<double>(),
                                                       t[3].cast<double>()));
                    }
                }
                f.model.table = staged.model.table;
            },
            "The singularities in table order (a live list); assign a list of Singularity or (kind, x, y, "
            "intensity) to replace them all.")
        .def(
            "add",
            [](PyFlow& f, const py::handle& kind, double x, double y, double intensity) {
                const PySingularity s = MakeSingularity(kind, x, y, intensity);
                Append(f, s);
                return s;
            },
            py::arg("kind"), py::arg("x"), py::arg("y"), py::arg("intensity"),
            "Appends a singularity ('source', 'vortex' or 'dipole'; a sink is a source with negative "
            "intensity). "
            "ValueError beyond 160.")
        .def_property(
            "uniform",
            [](const PyFlow& f) { return py::make_tuple(f.model.uniform.speed, f.model.uniform.angle); },
            [](PyFlow& f, const std::pair<double, double>& u) {
                // Both numbers are checked before the assignment, so a bad angle does not leave a
                // new speed behind.
                f.model.uniform = {Finite(u.first, "speed"), Finite(u.second, "angle")};
            },
            "(speed, angle): the uniform flow, angle in radians counter-clockwise from +x.")
        .def_property(
            "bounds",
            [](const PyFlow& f) {
                const ViewBounds& b = f.model.bounds;
                return py::make_tuple(b.xmin, b.ymin, b.xmax, b.ymax);
            },
            [](PyFlow& f, const std::tuple<double, double, double, double>& b) {
                const auto [xmin, ymin, xmax, ymax] = b;
                // Finiteness is tested first because comparisons with NaN are false, and a NaN
                // bound would slip through the min and max test below.
                Finite(xmin, "xmin");
                Finite(ymin, "ymin");
                Finite(xmax, "xmax");
                Finite(ymax, "ymax");
                if (xmin > xmax || ymin > ymax)
                    RaiseValue("bounds are (xmin, ymin, xmax, ymax) with min <= max");
                f.fitBounds(xmin, ymin, xmax, ymax);
            },
            "(xmin, ymin, xmax, ymax): the view in world units (equal ends are widened by 1, as the Scale "
            "dialog does).")
        .def_property(
            "dt", [](const PyFlow& f) { return f.model.plot.dt; },
            [](PyFlow& f, double v) { f.model.plot.dt = Finite(v, "dt"); }, "The trajectories' time step.")
        .def_property(
            "dx", [](const PyFlow& f) { return f.model.plot.dx; },
            [](PyFlow& f, double v) { f.model.plot.dx = Finite(v, "dx"); },
            "Spacing of the trajectories started along horizontal edges.")
        .def_property(
            "dy", [](const PyFlow& f) { return f.model.plot.dy; },
            [](PyFlow& f, double v) { f.model.plot.dy = Finite(v, "dy"); },
            "Spacing of the trajectories started along vertical edges.")
        .def_property(
            "core_radius", [](const PyFlow& f) { return f.model.coreRadius; },
            [](PyFlow& f, double v) { f.model.coreRadius = Finite(v, "core_radius"); },
            "rc; the display kernels cut off within 10 rc of a centre.");

    // The draw options: which trajectory families "Go" starts.
    const std::pair<const char*, std::int16_t DrawOptions::*> options[] = {
        {"left_to_right", &DrawOptions::leftToRight},
        {"right_to_left", &DrawOptions::rightToLeft},
        {"top_to_bottom", &DrawOptions::topToBottom},
        {"bottom_to_top", &DrawOptions::bottomToTop},
        {"around_singularity", &DrawOptions::aroundSingularity},
    };
    // member is captured by value, because the lambdas live on in the class while the options
    // array ends with this function.
    for (const auto& [name, member] : options) {
        // The model stores a 16-bit number: a non-zero value reads as True whatever its size, and
        // setting writes just 1 or 0.
        flow.def_property(
            name, [member](const PyFlow& f) { return f.model.drawOptions.*member != 0; },
            [member](PyFlow& f, bool on) { f.model.drawOptions.*member = on ? 1 : 0; },
            (std::string("Draw option: \"Go\" starts the trajectories ") + name + " when true.").c_str());
    }
    const std::pair<const char*, ColorRef DrawColors::*> colours[] = {
        {"flow_lines_colour", &DrawColors::flowLines},
        {"around_singularity_colour", &DrawColors::aroundSingularity},
        {"particle_emission_colour", &DrawColors::particleEmission},
    };
    for (const auto& [name, member] : colours) {
        flow.def_property(
            name, [member](const PyFlow& f) { return Rgb(f.model.drawColors.*member); },
            [member](PyFlow& f, const std::tuple<int, int, int>& rgb) {
                f.model.drawColors.*member = FromRgb(rgb);
            },
            "(red, green, blue) of a picture's lines, each 0-255; saved in the workfile.");
    }

    const char* kernelsDoc =
        " x and y broadcast as numpy arrays of any float dtype (scalars in, a float out). "
        "kernels='display' (the pictures' kernels, cut off near a centre) or 'probe' "
        "(exact but at the very centre). The display kernels run in the colour maps' vector loops: a point's "
        "value is the same alone or in any array, and within a few units in the last place of `velkora "
        "probe`; exact=True gives the probe's own values bit for bit, point by point (slower). The probe "
        "kernels always give the probe's values.";
    // The four fields share EvaluateField and differ only in the enum value they pass. py::kw_only
    // makes kernels and exact keyword arguments, so a third positional argument is refused instead
    // of being read as a kernel name.
    flow.def(
            "velocity",
            [](const PyFlow& f, const py::handle& x, const py::handle& y, const std::string& kernels,
               bool exact) { return EvaluateField(f, Field::Velocity, x, y, kernels, exact); },
            py::arg("x"), py::arg("y"), py::kw_only(), py::arg("kernels") = "display",
            py::arg("exact") = false, (std::string("(u, v): the superposed velocity.") + kernelsDoc).c_str())
        .def(
            "phi",
            [](const PyFlow& f, const py::handle& x, const py::handle& y, const std::string& kernels,
               bool exact) { return EvaluateField(f, Field::Potential, x, y, kernels, exact); },
            py::arg("x"), py::arg("y"), py::kw_only(), py::arg("kernels") = "display",
            py::arg("exact") = false, (std::string("The velocity potential PHI.") + kernelsDoc).c_str())
        .def(
            "psi",
            [](const PyFlow& f, const py::handle& x, const py::handle& y, const std::string& kernels,
               bool exact) { return EvaluateField(f, Field::StreamFunction, x, y, kernels, exact); },
            py::arg("x"), py::arg("y"), py::kw_only(), py::arg("kernels") = "display",
            py::arg("exact") = false, (std::string("The stream function PSI.") + kernelsDoc).c_str())
        .def(
            "pressure",
            [](const PyFlow& f, const py::handle& x, const py::handle& y, const std::string& kernels,
               bool exact) { return EvaluateField(f, Field::Pressure, x, y, kernels, exact); },
            py::arg("x"), py::arg("y"), py::kw_only(), py::arg("kernels") = "display",
            py::arg("exact") = false,
            (std::string("The pressure field PI, as the squared speed u^2 + v^2.") + kernelsDoc).c_str())
        .def(
            "grid", &Grid, py::arg("quantity"), py::arg("nx") = py::none(), py::arg("ny") = py::none(),
            "(x, y, values): quantity ('phi', 'psi', 'pi', 'u', 'v' or 'speed') on a grid over the bounds, "
            "values[row, column] at (x[column], y[row]). Without counts, the samples a colour map takes in a "
            "900 x 600 window; with nx or ny, that many evenly spaced points from end to end. Equal bit for "
            "bit to `velkora grid`. At most 25000000 points.")
        .def("trace", &Trace, py::arg("x"), py::arg("y"), py::arg("mode") = 1,
             "(points, end): the trajectory the tracer draws from (x, y), as an N x 2 array of the vertices "
             "in "
             "drawing order (the start is not among them), and why it ended: 'left', 'captured', 'centre', "
             "'limit', 'stagnation' or 'no-step'. mode 1 and 2 are the sweeps' step control, 3 a clicked "
             "point's (`velkora trace --mode`).")
        .def(
            "stagnation_points", &Stagnation,
            "N x 3 array (x, y, pi): the points in the view where the display velocity vanishes, sorted by x "
            "then y, as `velkora stagnation`.")
        .def("circulation", &Circulation, py::arg("x0"), py::arg("y0"), py::arg("x1"), py::arg("y1"),
             py::arg("ellipse") = false, py::arg("points") = 1000,
             "The circulation along the rectangle (or with ellipse=True the ellipse) inscribed in the box "
             "with "
             "opposite corners (x0, y0) and (x1, y1), walked as the circulation tool walks it.")
        .def("graph", &Graph, py::arg("x1"), py::arg("y1"), py::arg("x2"), py::arg("y2"), py::arg("quantity"),
             "(samples, min, max): quantity ('across', 'phi', 'psi' or 'pi') sampled along the line as graph "
             "mode samples it, an N x 3 array (x, y, value); min and max are None for a flow without "
             "singularities, where graph mode draws nothing.")
        .def(
            "render", &Render, py::arg("picture") = "trajectory", py::arg("size") = std::make_pair(900, 600),
            py::arg("device") = py::none(), py::arg("palette") = py::none(),
            py::arg("particles") = py::tuple(), py::arg("squares") = py::tuple(),
            "H x W x 3 uint8 array: what \"Go\" draws for picture ('trajectory', 'phi', 'psi', 'bands', "
            "'pressure', 'vectors') in a plot window of size (W, H) on white, with axes and symbols, then a "
            "particle path from each point of particles and a flow square from each point of squares. device "
            "is the (HORZRES, VERTRES) the colour maps and arrowheads see (default: size). palette: None for "
            "the default palette, a shipped palette's name (see palettes()) or a palette file. The pixels of "
            "`velkora render`'s PNG. Ctrl+C stops it (KeyboardInterrupt).")
        .def(
            "_repr_png_",
            [](const PyFlow& f) {
                // Jupyter looks for this method by name when a cell ends in a flow, so the picture
                // appears without a call to render.
                return PngBytes(Render(f, "trajectory", py::make_tuple(900, 600), py::none(), py::none(),
                                       py::tuple(), py::tuple()));
            },
            "The trajectory picture as PNG bytes, for notebooks.");

    mod.def("load", &LoadFlowFile, py::arg("path"), "Reads a workfile (.xyb); see Flow.load.");
    mod.def(
        "palettes",
        [] {
            // These are the names ChoosePalette compares with, so an entry can be passed back as
            // the palette argument.
            py::list names;
            for (const DistributionPalette& p : DistributionPalettes())
                names.append(std::string(p.fileName));
            return names;
        },
        "The names of the palettes shipped with Velkora, for render(palette=...).");
    mod.def("png", &PngBytes, py::arg("pixels"), "PNG bytes of an H x W x 3 uint8 array from render().");
}

// SPDX-License-Identifier: MIT
#include "print/print_job.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "analysis/stagnation_marks.h"
#include "gui/save_folder.h"
#include "gui/shell_paths.h"
#include "platform/qt/painter_surface.h"
#include "platform/qt/paper_copy.h"
#include "platform/safe_save.h"
#include "platform/string_table.h"
#include "visual/printed_page.h"

namespace velkora {

namespace {

constexpr const char* PrintCaption = "VELKORA";

void StopBox(const PrintRequest& request, std::string_view text) {
    if (request.messages)
        (void)request.messages->Show(MessageOwner::MainWindow, text, PrintCaption, MessageIcon::Stop,
                                     MessageButtons::Ok);
}

/// A page printed to a file goes into memory first and replaces the named file only once the document is
/// whole, so a failed print leaves an earlier file as it was. A printer's output is left alone.
class PdfFileOutput {
  public:
    explicit PdfFileOutput(QPrinter& printer) : printer_(printer) {
        if (PrintsToPrinter(printer) || printer.outputFileName().isEmpty()) return;
        target_ = printer.outputFileName().toStdString();
        fd_ = ::memfd_create("velkora-print", MFD_CLOEXEC);
        if (fd_ >= 0) printer.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(fd_));
    }
    ~PdfFileOutput() {
        if (fd_ >= 0) ::close(fd_);
        if (!target_.empty()) printer_.setOutputFileName(QString::fromStdString(target_));
    }
    PdfFileOutput(const PdfFileOutput&) = delete;
    PdfFileOutput& operator=(const PdfFileOutput&) = delete;

    /// \brief The file the user named, or empty when the page goes to a printer.
    [[nodiscard]] const std::string& target() const { return target_; }

    /// \brief Puts the finished document into the named file; false with the reason in error.
    [[nodiscard]] bool finish(std::string& error) const {
        if (target_.empty() || fd_ < 0) return true; // a printer, or Qt wrote the file itself
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || st.st_size <= 0) {
            error = "Cannot write " + target_;
            return false;
        }
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::pread(fd_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // The PDF engine does not report a failed write; a document that lost bytes lacks its end mark.
        static constexpr std::string_view End = "%%EOF";
        std::string_view tail(reinterpret_cast<const char*>(bytes.data()), got);
        while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r'))
            tail.remove_suffix(1);
        if (got != bytes.size() || !tail.ends_with(End)) {
            error = "Cannot write " + target_ + ": the document could not be finished";
            return false;
        }
        std::string reason;
        if (WriteFileSafely(target_, bytes, &reason)) return true;
        // The box says what failed, then the system's reason.
        const auto lastLine = reason.rfind('\n');
        error = "Cannot write " + target_ + "\n" +
                (lastLine == std::string::npos ? reason : reason.substr(lastLine + 1));
        return false;
    }

  private:
    QPrinter& printer_;
    std::string target_;
    int fd_ = -1;
};

/// The screen copy a colour picture is printed from: two-tone on a printer with one colour plane.
QImage ScreenCopy(const QImage& window, const QPrinter& printer, FlowLineKind kind) {
    QImage copy = window.copy();
    const bool redrawn = kind == FlowLineKind::Trajectories || kind == FlowLineKind::SpeedVectors;
    if (printer.colorMode() == QPrinter::GrayScale && !redrawn)
        copy = copy.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
    return copy;
}

} // namespace

int PrintJob(PrintRequest& request) {
    const FlowLineKind kind = request.picture;
    std::unique_ptr<QPrinter> printer = NewPrinterFromKept(request.printer);

    if (!PrintsToPrinter(*printer) && printer->outputFileName().isEmpty()) {
        // No printer on this desktop and no file chosen in Print Setup: the page becomes a PDF file that
        // the user names, starting beside the current workfile.
        std::string path = "*.pdf";
        if (!AskFileName(request.files, request.messages, MessageOwner::MainWindow, FileDialogKind::Save,
                         request.owner, QStringLiteral("Print to File..."),
                         QStringLiteral("PDF Files(*.pdf)"), QStringLiteral("*.pdf"),
                         SaveDialogFolder(request.model.currentFileName, WorkfileDirectory()), path))
            return 0;
        printer->setOutputFileName(QString::fromStdString(path));
    }
    printer->setDocName(QString::fromLatin1(PrintDocumentName));
    // Landscape is asked before the page size is read, so W and H describe the page as it is printed.
    printer->setPageOrientation(QPageLayout::Landscape);

    const QImage screen = ScreenCopy(request.screen, *printer, kind);
    // The marks the window shows over a re-drawn picture are drawn again on the page; a colour picture's
    // screen copy holds them already.
    const std::vector<StagnationPoint> marks = request.stagnationMarks
                                                   ? FindStagnationPoints(request.model, request.model.bounds)
                                                   : std::vector<StagnationPoint>{};

    const PrinterCapabilities caps = request.capabilities.value_or(PrinterCapabilities{});
    if (!caps.bitmapCopies) {
        StopBox(request, "BITBLT is not available on this printer");
        return 0;
    }
    if (!caps.raster) {
        StopBox(request, "DT_RASPRINTER is not available on this printer");
        return 0;
    }

    const PdfFileOutput file(*printer);
    QPainter painter;
    if (!painter.begin(printer.get())) {
        // A file that cannot be written is said; a printer that refuses the document is left silent.
        if (!PrintsToPrinter(*printer))
            StopBox(request,
                    "Cannot write " +
                        (file.target().empty() ? printer->outputFileName().toStdString() : file.target()));
        return 1;
    }
    const int W = printer->width();
    const int H = printer->height();
    const bool redrawn = kind == FlowLineKind::Trajectories || kind == FlowLineKind::SpeedVectors;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (redrawn) {
        request.status.ShowStatus(0, StringId::Printing);
        request.status.ShowStatus(1, StringId::HitEscToStopPrinting);
    }
    static const ColorPalette black{};
    const ColorPalette& palette = request.palette ? *request.palette : black;
    const std::string fileName = request.model.currentFileName;

    PrintedPageHooks hooks;
    hooks.stretchPicture = [&](const PixelRect& box) {
        return DrawPaperCopy(painter, QRect(box.left, box.top, box.right - box.left, box.bottom - box.top),
                             screen);
    };
    hooks.newPage = [&] { return printer->newPage(); };
    hooks.overPicture = [&](Surface& page, const ViewTransform& pageView) {
        if (!marks.empty()) DrawStagnationMarks(page, marks, pageView);
    };

    // The page is drawn on the jobs' worker while this thread keeps the window alive and turns Escape into
    // the state the picture polls; the plot window takes no input meanwhile.
    (void)request.escape.escapePressed();
    PrintedPageResult result;
    auto drawPage = [&] {
        {
            PainterSurface page(painter, PixelRect{0, 0, W, H}, W, H);
            page.setVectorLines(true);
            result = DrawPrintedPages(page, kind, request.model, fileName, palette, request.escape, hooks);
        }
        // The document ends on the thread that drew its text: the fonts it embeds live in that thread's
        // font cache.
        painter.end();
    };
    if (!request.jobs || !request.jobs->run(PictureJobKind::Page, drawPage)) drawPage();

    if (redrawn) {
        request.status.ShowStatus(0, StringId::Done);
        request.status.ShowStatus(1, StringId::Blank);
    }
    QApplication::restoreOverrideCursor();
    if (result.stretchFailed) StopBox(request, "An error occured while printing");
    if (std::string error; !file.finish(error)) StopBox(request, error);
    return 1;
}

} // namespace velkora

// SPDX-License-Identifier: MIT
// Prints through the real main window into PDF files and looks at the pages as poppler renders them.

#include <QAbstractButton>
#include <QDialog>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>
#include <numbers>

#include "../../app/gui/shell_fixture.h"
#include "app/composition.h"
#include "app/menu_resource.h"
#include "platform/string_table.h"
#include "print/print_job.h"
#include "support/german_locale.h"
#include "visual/printed_page.h"

namespace velkora::test {
namespace {

/// Runs a poppler tool and returns its standard output; empty when it failed.
QByteArray Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Waits up to a minute. The wait also reports failure when the program could not be started,
    // so a missing tool gives an empty result like a failing one.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

/// The page as an image at the resolution the document was laid out for (300 pixels to the inch).
QImage PageImage(const QString& pdf, int page, const QString& dir) {
    // With -singlefile, pdftoppm adds just ".png" to the stem and no page number, so the name is
    // known beforehand. The next call for the same folder writes over it.
    const QString stem = dir + QStringLiteral("/page");
    (void)Run("pdftoppm", {"-r", "300", "-f", QString::number(page), "-l", QString::number(page), "-png",
                           "-singlefile", pdf, stem});
    // The fixed format puts one QRgb in each pixel, which the scan-line access in
    // ColouredInsideOutside relies on. An image that could not be loaded stays null.
    return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
}

// Greys have equal channels and a spread near 0, pure magenta has 255. The threshold drops faint
// smoothing: magenta covering a quarter of a white pixel gives (255, 191, 255), a spread of 64,
// and does not count.
bool Chromatic(QRgb c) {
    const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
    const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
    return hi - lo > 80;
}

/// Coloured pixels inside and outside the box (shrunk/grown by a margin for poppler's smoothing).
std::pair<int, int> ColouredInsideOutside(const QImage& image, const PixelRect& box) {
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!Chromatic(line[x])) continue;
            // right and bottom lie one past the last pixel of the box. With the margin, a box from
            // 100 to 200 takes in 98 to 201, so an edge smeared by up to two pixels still counts
            // as inside.
            const bool in = x >= box.left - 2 && x < box.right + 2 && y >= box.top - 2 && y < box.bottom + 2;
            (in ? inside : outside) += 1;
        }
    }
    return {inside, outside};
}

/// Share of dark pixels along a row or a column of the page, the best of the line and its two neighbours
/// (the page's pixel grid and poppler's need not meet exactly).
double DarkShare(const QImage& image, bool row, int at, int from, int to) {
    // Needs to > from, and a line with a neighbour on both sides inside the image, because the
    // lines at - 1 and at + 1 are read as well.
    double best = 0.0;
    for (int line = at - 1; line <= at + 1; ++line) {
        int dark = 0;
        for (int i = from; i < to; ++i) {
            const QRgb c = row ? image.pixel(i, line) : image.pixel(line, i);
            dark += qGray(c) < 160;
        }
        // The best single line counts, not the sum, so fragments spread over neighbouring lines
        // cannot add up to a full edge.
        best = std::max(best, double(dark) / (to - from));
    }
    return best;
}

// Compares exactly, without a tolerance: printing has to leave the view as it was or put the same
// values back, not work out something close to them.
bool SameView(const ViewTransform& a, const ViewTransform& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height && a.ox == b.ox &&
           a.oy == b.oy && a.sx == b.sx && a.sy == b.sy;
}

} // namespace

// Each test builds a fresh shell, sets up a flow, prints into a file of its own and then inspects
// the result from outside: pdftoppm for pixels, pdftotext for the legend, pdfinfo for page count
// and size. PrintedPlotArea and PageViewTransform, given the size of the rendered image, say where
// things on the page should be.
class PrintJobTest : public QObject {
    Q_OBJECT

  private:
    /// The shell with printing installed; the file dialog answers with `pdf`.
    struct PrintingShell : Shell {
        KeptPrinterSettings printer;
        PrintingShell() { InstallPrinting(services, *window, printer); }
        // Reports whether the file exists afterwards, so callers pass a name not used before. An
        // empty path plays the cancelled dialog and returns false. The answer is stored before the
        // command is sent, because the command is what asks for it.
        bool print(const QString& pdf) {
            files.next = pdf.toStdString();
            window->command(cmd::Print);
            return QFile::exists(pdf);
        }
    };

    // Shared by the tests of the class, which is why they choose different file names. The folder
    // goes when the test object does.
    QTemporaryDir dir_;

    static void ThreeSingularities(FlowModel& m) {
        // Starts from an empty table so that positions are known: the source is entry 0, the
        // vortex 1 and the dipole 2.
        ClearSingularities(m.table);
        (void)AppendSingularity(m.table, Source, -5.0, 0.0, 3.0);
        (void)AppendSingularity(m.table, Vortex, 4.0, 3.0, -2.0);
        (void)AppendSingularity(m.table, Dipole, 2.0, -4.0, 1.5);
        m.uniform.speed = 1.0;
        // The model holds radians: 90 degrees are 1.5708, which the legend shows as 1.57.
        m.uniform.angle = 90.0 * std::numbers::pi / 180.0;
        m.drawColors.flowLines = 0xFF00FF; // magenta, so the lines tell themselves from the black legend
    }

  private slots:
    // A skip here leaves out the tests of the whole class, as without poppler there is nothing to
    // look at the pages with.
    void initTestCase() {
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty() ||
            QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("poppler-utils (pdftoppm, pdftotext) are not installed");
        QVERIFY(dir_.isValid());
    }

    void trajectoryPageHasLegendFramePictureAndRestoresTheView() {
        PrintingShell s;
        ThreeSingularities(s.model());
        s.plot()->refreshPlot();
        // Taken before printing, since the page is drawn with a transform of its own and the
        // window's has to be back afterwards.
        const ViewTransform before = s.view();
        const QString pdf = dir_.filePath("trajectory.pdf");
        QVERIFY(s.print(pdf));
        QVERIFY(SameView(before, s.view()));
        // A click after printing still finds the singularity under the pointer.
        QCOMPARE(FindSingularityAt(s.model().table, WindowToWorldX(s.view(), s.pixelOf(4.0, 3.0).x()),
                                   WindowToWorldY(s.view(), s.pixelOf(4.0, 3.0).y()), s.model().bounds.xmin,
                                   s.model().bounds.xmax, s.model().bounds.ymin, s.model().bounds.ymax),
                 1);
        QVERIFY(s.messages.boxes.empty());
        QCOMPARE(s.window->statusLine().text(0).toStdString(), std::string(LoadString(StringId::Done)));

        const QString info = QString::fromUtf8(Run("pdfinfo", {pdf}));
        QVERIFY2(info.contains("Title:") && info.contains("VELKORA: Printing"), qPrintable(info));
        // The line break in the pattern ends the number, so 1 does not also match 10 or more
        // pages.
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));

        const QImage page = PageImage(pdf, 1, dir_.path());
        QVERIFY(!page.isNull());
        QVERIFY2(page.width() > page.height(), "landscape");
        const int W = page.width();
        const int H = page.height();
        // The page is rendered at the resolution it was laid out for, so the rectangle worked out
        // from the image size can be used directly as pixel positions.
        const PixelRect p = PrintedPlotArea(W, H);
        // The frame: dark along all four edges of P.
        QVERIFY(DarkShare(page, true, p.top, p.left, p.right) > 0.95);
        // bottom and right are exclusive, so the last row and column of the frame lie one before
        // them.
        QVERIFY(DarkShare(page, true, p.bottom - 1, p.left, p.right) > 0.95);
        QVERIFY(DarkShare(page, false, p.left, p.top, p.bottom) > 0.95);
        QVERIFY(DarkShare(page, false, p.right - 1, p.top, p.bottom) > 0.95);
        // Lines and symbols only inside P.
        const auto [inside, outside] = ColouredInsideOutside(page, p);
        // The symbols alone stay under 5000 pixels, as escapeStopsOnlyThePicture checks, so a
        // count above it means that flow lines were drawn.
        QVERIFY2(inside > 5000, qPrintable(QString::number(inside)));
        QCOMPARE(outside, 0);
        // The source's red symbol sits where the page's own mapping puts it.
        const ViewTransform pageView = PageViewTransform(W, H, s.model().bounds);
        // Sampled five pixels left of the centre, so the symbol has to be in the right place and
        // also reach that far.
        const QRgb at = page.pixel(WorldToWindowX(pageView, -5.0) - 5, WorldToWindowY(pageView, 0.0));
        QVERIFY2(qRed(at) > 180 && qGreen(at) < 90, qPrintable(QString::number(at, 16)));

        const QString text = QString::fromUtf8(Run("pdftotext", {"-layout", pdf, "-"}));
        // Runs of spaces are collapsed on both sides, so column padding in the extracted text does
        // not matter. A minus sign takes the place of the space after "I:", hence "I:-2.0000"
        // beside "I: 3.0000".
        for (const char* expected :
             {"UNIFORM FLOW: Velocity = 1.00, Angle = 1.57", "S = Source", "V = Vortex", "D = Dipole",
              "I = Intensity", "File: untitled", "Velkora Version", "S @(X: -5.00, Y: 0.00) I: 3.0000",
              "V @(X: 4.00, Y: 3.00) I:-2.0000", "D @(X: 2.00, Y: -4.00) I: 1.5000"})
            QVERIFY2(text.simplified().contains(QString(expected).simplified()), expected);
    }

    void legendNumbersKeepTheirPointUnderACommaLocale() {
        PrintingShell s;
        ThreeSingularities(s.model());
        const GermanLocaleScope german;
        // A non-empty reason means the locale could not be had. The test is skipped then, as it
        // would pass without showing anything about commas.
        if (!german.why().empty()) QSKIP(german.why().c_str());
        const QString pdf = dir_.filePath("german.pdf");
        QVERIFY(s.print(pdf));
        const QString text = QString::fromUtf8(Run("pdftotext", {"-layout", pdf, "-"})).simplified();
        // Number formatting that followed the locale would print 1,00 and 3,0000, and these texts
        // would not be found.
        for (const char* expected : {"UNIFORM FLOW: Velocity = 1.00, Angle = 1.57",
                                     "S @(X: -5.00, Y: 0.00) I: 3.0000", "D @(X: 2.00, Y: -4.00) I: 1.5000"})
            QVERIFY2(text.contains(QString(expected).simplified()), qPrintable(text));
    }

    void printToFileOpensBesideTheCurrentWorkfile() {
        PrintingShell s;
        ThreeSingularities(s.model());
        QTemporaryDir own;
        // Printing takes the starting folder of its file dialog from this name. The file itself
        // does not exist, only its folder does.
        s.model().currentFileName = own.filePath("flow.xyb").toStdString();
        QVERIFY(!s.print(QString())); // cancelled: only the folder matters
        QCOMPARE(s.files.titles.last(), QString("Print to File..."));
        // Compared as folders and not as text, so a different spelling of the same path passes.
        QVERIFY2(QDir(s.files.dirs.last()) == QDir(own.path()), qPrintable(s.files.dirs.last()));
    }

    void fileChosenInPrintSetupIsWhereThePrintGoes() {
        PrintingShell s;
        ThreeSingularities(s.model());
        const QString pdf = dir_.filePath("from-setup.pdf");
        QStringList buttons;
        // The callback takes the place of running the dialog: it gets the dialog and a printer to
        // change, and its return value says how the user closed it.
        QCOMPARE(PrinterSetup(s.window.get(), s.printer,
                              [&](QDialog& dialog, QPrinter& printer) {
                                  // The ampersand marks the shortcut letter and is removed first,
                                  // since "&Print" would otherwise slip past the comparison with
                                  // "Print".
                                  for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
                                      buttons << b->text().remove('&');
                                  printer.setOutputFileName(pdf);
                                  return int(QDialog::Accepted);
                              }),
                 1);
        // A set-up prints nothing, and its dialog does not offer to.
        QVERIFY2(!buttons.contains("Print"), qPrintable(buttons.join(", ")));
        QVERIFY(!QFile::exists(pdf));
        s.window->escape().keyDown(); // the page's lines do not matter here
        // Sent directly and not through print(), which would give the file dialog an answer. The
        // path can come only from the set-up here.
        s.window->command(cmd::Print);
        s.window->escape().keyUp();
        QVERIFY(QFile::exists(pdf));
        QVERIFY2(!s.files.titles.contains("Print to File..."), "Print asked again for the file");
        QVERIFY(s.messages.boxes.empty());
    }

    void stagnationMarksAreOnTheRedrawnPage() {
        PrintingShell s;
        // A cylinder of radius 2 in a uniform flow: stagnation points at (-2, 0) and (2, 0).
        FlowModel& m = s.model();
        ClearSingularities(m.table);
        // Speed 1 along the x axis. The radius follows from the dipole's strength over 2 pi times
        // the speed: 8 pi / 2 pi = 4, the square of 2.
        m.uniform = {1.0, 0.0};
        QCOMPARE(AppendSingularity(m.table, Dipole, 0, 0, 8 * std::numbers::pi), AppendResult::Appended);
        // The page without marks is the control: it shows that nothing else on the page puts this
        // colour at the two points. The flow lines keep the model's own colours here, as the
        // magenta of ThreeSingularities would pass for marks.
        for (const bool on : {false, true}) {
            // The command toggles, so it is sent just when the present state differs from the
            // wanted one.
            if (s.plot()->showStagnationPoints != on) s.window->command(cmd::StagnationPoints);
            const QString pdf = dir_.filePath(QString("marks-%1.pdf").arg(on));
            QVERIFY(s.print(pdf));
            // Kept for a look when asked (VELKORA_SHOT_DIR).
            const QString shots = qEnvironmentVariable("VELKORA_SHOT_DIR");
            if (on && !shots.isEmpty()) {
                // QFile::copy does not overwrite, so a page kept by an earlier run has to go
                // first.
                QFile::remove(shots + "/printed-page-stagnation-marks.pdf");
                QVERIFY(QFile::copy(pdf, shots + "/printed-page-stagnation-marks.pdf"));
            }
            const QImage page = PageImage(pdf, 1, dir_.path());
            const ViewTransform pageView = PageViewTransform(page.width(), page.height(), m.bounds);
            for (const double x : {-2.0, 2.0}) {
                const QPoint at(WorldToWindowX(pageView, x), WorldToWindowY(pageView, 0.0));
                int marked = 0;
                // Looks at 25 by 25 pixels around the stagnation point, which leaves room for the
                // mark's shape and for rounding.
                for (int dy = -12; dy <= 12; ++dy)
                    for (int dx = -12; dx <= 12; ++dx) {
                        const QRgb c = page.pixel(at + QPoint(dx, dy));
                        marked += qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) > 200;
                    }
                // One condition serves both rounds: more than ten magenta pixels with the marks
                // on, at most ten with them off.
                QVERIFY2((marked > 10) == on, qPrintable(QString("x %1: %2 mark pixels").arg(x).arg(marked)));
            }
        }
    }

    void colourMapGoesToPaperPixelForPixel() {
        if (QStandardPaths::findExecutable("pdfimages").isEmpty()) QSKIP("pdfimages is not installed");
        PrintingShell s;
        ThreeSingularities(s.model());
        s.window->command(703);
        s.window->command(cmd::Go);
        // The picture has to be finished before printing, because the printed image is compared
        // below with what the plot shows.
        QVERIFY(s.finishPicture());
        const QString pdf = dir_.filePath("lossless.pdf");
        QVERIFY(s.print(pdf));
        const QString list = QString::fromUtf8(Run("pdfimages", {"-list", pdf}));
        // JPEG would change pixel values slightly, and the exact comparison at the end could not
        // hold.
        QVERIFY2(!list.contains("jpeg"), qPrintable(list));
        const QString stem = dir_.filePath("embedded");
        (void)Run("pdfimages", {"-png", pdf, stem});
        // pdfimages numbers what it extracts from 000, so this is the first image in the document,
        // in its own size and before any stretching onto the page.
        const QImage embedded = QImage(stem + "-000.png").convertToFormat(QImage::Format_RGB32);
        // Both images are brought to one format, since the comparison should turn on the colours
        // and not on how they are stored.
        const QImage screen = s.plot()->visibleImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(embedded.size(), screen.size());
        QVERIFY(embedded == screen);
    }

    void escapeStopsOnlyThePicture() {
        PrintingShell s;
        ThreeSingularities(s.model());
        // The key is held before the print starts and let go after it, so the drawing of the
        // picture finds it down from the beginning.
        s.window->escape().keyDown();
        const QString pdf = dir_.filePath("stopped.pdf");
        QVERIFY(s.print(pdf));
        s.window->escape().keyUp();
        const QImage page = PageImage(pdf, 1, dir_.path());
        const PixelRect p = PrintedPlotArea(page.width(), page.height());
        // The frame and the legend are still expected: the key ends the picture, not the page.
        QVERIFY(DarkShare(page, true, p.top, p.left, p.right) > 0.95);
        const auto [inside, outside] = ColouredInsideOutside(page, p);
        // Only the symbols: no trajectory was drawn to its end.
        QVERIFY2(inside < 5000, qPrintable(QString::number(inside)));
        QCOMPARE(outside, 0);
        QVERIFY(QString::fromUtf8(Run("pdftotext", {pdf, "-"})).contains("I = Intensity"));
        // A stopped picture still ends in the same status text as a full print.
        QCOMPARE(s.window->statusLine().text(0).toStdString(), std::string(LoadString(StringId::Done)));
    }

    void eightySingularitiesAllReachTheLegend() {
        PrintingShell s;
        FlowModel& m = s.model();
        ClearSingularities(m.table);
        // Spreads the entries from x = -14 to 13.65 and gives each its own intensity, 0.01 to
        // 0.80, so that an entry can be recognised in the text by that number alone.
        for (int i = 0; i < 80; ++i)
            (void)AppendSingularity(m.table, i % 2 ? Vortex : Source, -14.0 + 0.35 * i, (i % 7) - 3.0,
                                    0.01 * (i + 1));
        m.uniform.speed = 1.0;
        const QString pdf = dir_.filePath("eighty.pdf");
        s.window->escape().keyDown(); // the lines do not matter here, the legend does
        QVERIFY(s.print(pdf));
        s.window->escape().keyUp();
        const QString text = QString::fromUtf8(Run("pdftotext", {"-layout", pdf, "-"}));
        QCOMPARE(int(text.count("@(X:")), 80);
        // Checks the first and last entries and two neighbours in between, which read "I: 0.5700"
        // and "I: 0.5800". The count above shows that none is missing, these that the right ones
        // are there.
        for (int i : {0, 56, 57, 79}) {
            const QString intensity = QString::asprintf("I: %.4f", 0.01 * (i + 1));
            QVERIFY2(text.contains(intensity), qPrintable(intensity));
        }
        const QString info = QString::fromUtf8(Run("pdfinfo", {pdf}));
        // Eighty entries need a second page, unlike the three of the trajectory test.
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\n")), qPrintable(info));
    }

    void psiPageIsTheScreenStretchedOntoThePlotArea() {
        PrintingShell s;
        ThreeSingularities(s.model());
        s.window->command(703);
        s.window->command(cmd::Go);
        // Without this the print could catch a half-drawn map and the covered area would depend on
        // timing.
        QVERIFY(s.finishPicture());
        const QString pdf = dir_.filePath("psi.pdf");
        QVERIFY(s.print(pdf));
        const QImage page = PageImage(pdf, 1, dir_.path());
        const PixelRect p = PrintedPlotArea(page.width(), page.height());
        // Counting coloured pixels is enough here: flow lines alone would not fill half of the
        // area, a stretched map does.
        const auto [inside, outside] = ColouredInsideOutside(page, p);
        // The colour map covers most of P and nothing beyond it.
        QVERIFY(inside > (p.right - p.left) * (p.bottom - p.top) / 2);
        QCOMPARE(outside, 0);
        // The left edge is still dark, so the map has not painted over the frame.
        QVERIFY(DarkShare(page, false, p.left, p.top, p.bottom) > 0.95);
    }

    void colourMapOnAOnePlanePrinterIsTwoTone() {
        PrintingShell s;
        ThreeSingularities(s.model());
        QCOMPARE(PrinterSetup(s.window.get(), s.printer,
                              [](QDialog&, QPrinter& printer) {
                                  // The colour mode is set in the confirmed set-up and reaches the
                                  // page through the printer settings the shell keeps. The map
                                  // itself is computed in colour as before.
                                  printer.setColorMode(QPrinter::GrayScale);
                                  return int(QDialog::Accepted);
                              }),
                 1);
        s.window->command(703);
        s.window->command(cmd::Go);
        QVERIFY(s.finishPicture());
        const QString pdf = dir_.filePath("two-tone.pdf");
        QVERIFY(s.print(pdf));
        const QImage page = PageImage(pdf, 1, dir_.path());
        const PixelRect p = PrintedPlotArea(page.width(), page.height());
        // A grey rendering of the map is mostly mid-greys (about a quarter near black or white); the two-tone
        // copy is black and white but for the smoothing of its stretched edges.
        int twoTone = 0;
        int all = 0;
        // Starts ten pixels in to stay clear of the frame and takes every third pixel both ways,
        // about a ninth of the area, which is plenty for a share.
        for (int y = p.top + 10; y < p.bottom - 10; y += 3)
            for (int x = p.left + 10; x < p.right - 10; x += 3) {
                const int g = qGray(page.pixel(x, y));
                twoTone += g < 50 || g > 205;
                ++all;
            }
        // Multiplied before dividing, so the bound loses less than one sample to rounding: 10000
        // samples need more than 7500. A grey rendering would reach about a quarter.
        QVERIFY2(twoTone > all * 3 / 4, qPrintable(QString("%1 of %2").arg(twoTone).arg(all)));
    }

    void cancelledFileDialogPrintsNothingAndSaysNothing() {
        PrintingShell s;
        ThreeSingularities(s.model());
        const ViewTransform before = s.view();
        // The empty path is the dialog's answer for a cancel. That is a choice of the user and not
        // a failure, so no message box may follow.
        QVERIFY(!s.print(QString()));
        QVERIFY(s.messages.boxes.empty());
        QVERIFY(SameView(before, s.view()));
    }

    void unwritableFileIsReported() {
        PrintingShell s;
        ThreeSingularities(s.model());
        // The folder does not exist, so the file cannot be created. print() returns false because
        // there is still no file afterwards.
        QVERIFY(!s.print("/nonexistent-folder/page.pdf"));
        QCOMPARE(s.messages.boxes.size(), std::size_t(1));
        QVERIFY(s.lastBoxText().starts_with("Cannot write"));
        QCOMPARE(s.messages.boxes.back().caption, std::string("VELKORA"));
    }

    void printerThatCannotTakeBitmapsIsRefused_data() {
        // Qt Test pairs this function with the test by the _data suffix and runs the test once per
        // row. A row takes away a single ability, so the message shows which check refused.
        QTest::addColumn<bool>("bitmaps");
        QTest::addColumn<bool>("raster");
        QTest::addColumn<QString>("message");
        QTest::newRow("no bitmap copies") << false << true << "BITBLT is not available on this printer";
        QTest::newRow("no raster") << true << false << "DT_RASPRINTER is not available on this printer";
    }
    void printerThatCannotTakeBitmapsIsRefused() {
        QFETCH(bool, bitmaps);
        QFETCH(bool, raster);
        QFETCH(QString, message);
        PrintingShell s;
        ThreeSingularities(s.model());
        const ViewTransform before = s.view();
        const QString pdf = dir_.filePath("refused.pdf");
        // The dialog would have answered with a usable path, so a missing file below is due to the
        // refusal and not to a cancelled dialog.
        s.files.next = pdf.toStdString();
        // The request is built as for a normal print and just its capabilities are exchanged, then
        // it goes straight to PrintJob, whose result 0 means that nothing was printed.
        PrintRequest request = PrintRequestFor(s.services, *s.window, s.printer);
        request.capabilities = PrinterCapabilities{bitmaps, raster};
        QCOMPARE(PrintJob(request), 0);
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(s.lastBoxText(), message.toStdString());
        QCOMPARE(s.messages.boxes.back().caption, std::string("VELKORA"));
        QCOMPARE(s.messages.boxes.back().icon, MessageIcon::Stop);
        QVERIFY(SameView(before, s.view()));
    }

    void confirmedSetUpIsKeptAndUsedByPrinting() {
        PrintingShell s;
        ThreeSingularities(s.model());
        // The first set-up chooses A5 and is confirmed; the second starts from it and is cancelled.
        QCOMPARE(PrinterSetup(s.window.get(), s.printer,
                              [](QDialog&, QPrinter& printer) {
                                  printer.setPageSize(QPageSize(QPageSize::A5));
                                  return int(QDialog::Accepted);
                              }),
                 1);
        // Starts with a size that is neither of the two chosen here, so a callback that did not
        // run would show up as A4 in the comparison.
        QPageSize::PageSizeId seen = QPageSize::A4;
        QCOMPARE(PrinterSetup(s.window.get(), s.printer,
                              [&seen](QDialog&, QPrinter& printer) {
                                  seen = printer.pageLayout().pageSize().id();
                                  // Changed in the dialog and then rejected: Letter must not reach
                                  // the kept settings, which still have to say A5.
                                  printer.setPageSize(QPageSize(QPageSize::Letter));
                                  return int(QDialog::Rejected);
                              }),
                 0);
        QCOMPARE(seen, QPageSize::A5);
        QCOMPARE(s.printer.printer()->pageLayout().pageSize().id(), QPageSize::A5);
        const QString pdf = dir_.filePath("a5.pdf");
        s.window->escape().keyDown();
        QVERIFY(s.print(pdf));
        s.window->escape().keyUp();
        // A5 in landscape: 595 x 420 points.
        const QString info = QString::fromUtf8(Run("pdfinfo", {pdf}));
        // A5 is 210 by 148 mm, or 595.28 by 419.53 points, so the height may come out as 419 or
        // 420 depending on rounding.
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 4(19|20)")),
                 qPrintable(info));
    }

    void printSetUpFollowsPrintInTheFileMenu() {
        PrintingShell s;
        int runs = 0;
        // Puts a counter in place of the real dialog, which would wait for a user.
        s.services.dialogs.printerSetup = [&runs](QWidget*) { ++runs; };
        QMenu* file = s.window->menuBar()->actions().first()->menu();
        QVERIFY(file);
        const QList<QAction*> items = file->actions();
        int print = -1;
        // Compares the beginning, as more text may follow the label. "Print Set&up..." has its
        // ampersand elsewhere and does not match.
        for (int i = 0; i < items.size(); ++i)
            if (items[i]->text().startsWith("&Print...")) print = i;
        // print stays -1 when the entry is missing. The upper bound makes sure that a next entry
        // exists before it is read.
        QVERIFY(print >= 0 && print + 1 < items.size());
        QCOMPARE(items[print + 1]->text(), QString("Print Set&up..."));
        items[print + 1]->trigger();
        QCOMPARE(runs, 1);
    }
};

} // namespace velkora::test

// Provides a main that creates the application object the window needs and runs the private slots
// as tests. The .moc include after it is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_MAIN(velkora::test::PrintJobTest)
#include "print_job_test.moc"

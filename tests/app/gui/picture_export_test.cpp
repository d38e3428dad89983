// SPDX-License-Identifier: MIT
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

#include "app/picture_export.h"
#include "model/singularity.h"
#include "view/view_transform.h"

using namespace velkora;

namespace {

std::string Content(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

// Each data row runs the whole test in its own temporary directory: first an export under a tight
// file size limit, then one to a full device, then one with room.
class PictureExportTest : public QObject {
    Q_OBJECT

  private slots:
    // An export that does not fit on the disk fails and leaves the earlier file as it was; with room it
    // replaces it.
    void aFailedExportKeepsTheEarlierFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("traced");
        QTest::newRow("png") << "picture.png" << false;
        QTest::newRow("svg of a colour map") << "picture.svg" << false;
        QTest::newRow("svg of trajectories") << "traced.svg" << true;
    }
    void aFailedExportKeepsTheEarlierFile() {
        QFETCH(QString, name);
        QFETCH(bool, traced);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << "the earlier picture, whole\n";
        const std::string before = Content(path);

        FlowModel model;
        model.uniform = {1.0, 0.0};
        QCOMPARE(AppendSingularity(model.table, Source, -3, 0, 6.0), AppendResult::Appended);
        ViewTransform view;
        // 300 pixels over 30 units and 200 over 20 both give 10 pixels per unit.
        FitView(view, model.bounds, 300, 200, -15, -10, 15, 10);
        QImage image(300, 200, QImage::Format_RGB32);
        // Noise, so that the PNG is far larger than the room left.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) % 256));
        const ShownPicture shown{&image, QSize(300, 200),
                                 traced ? FlowLineKind::Trajectories : FlowLineKind::PsiMap, traced};
        const ColorPalette palette{};

        // Exceeding the file size limit raises this signal, which by default ends the process;
        // ignored, the write fails with an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit tight = old;
        // Only the soft limit drops, so the process may raise it again; the 27-byte earlier file
        // still fits under it.
        tight.rlim_cur = 2000;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tight), 0);
        // The result is kept and checked later, because a failing QVERIFY returns at once and
        // would leave the limit on the whole process.
        const bool exported = ExportPicture(path.toStdString(), shown, model, view, palette);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, SIG_DFL);

        QVERIFY(!exported);
        QCOMPARE(Content(path), before);
        // Hidden files count too, so a partial or temporary file left beside the target fails the
        // test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        // This Linux device opens normally, but writes to it fail as on a full disk.
        QVERIFY(!ExportPicture("/dev/full", shown, model, view, palette));
        QVERIFY(ExportPicture(path.toStdString(), shown, model, view, palette));
        QVERIFY(Content(path) != before);
    }
};

QTEST_MAIN(PictureExportTest)
#include "picture_export_test.moc"

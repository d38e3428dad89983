// SPDX-License-Identifier: MIT
// Printing to a file through the real main window: the document replaces the named file only once whole.

#include <QFile>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

#include "../../app/gui/shell_fixture.h"
#include "app/composition.h"
#include "app/menu_resource.h"
#include "print/print_job.h"

namespace velkora::test {

class PrintFileTest : public QObject {
    Q_OBJECT

    /// The shell with printing installed; the file dialog answers with the path given.
    struct PrintingShell : Shell {
        KeptPrinterSettings printer;
        PrintingShell() { InstallPrinting(services, *window, printer); }
        void print(const QString& pdf) {
            files.next = pdf.toStdString();
            window->command(cmd::Print);
        }
    };

    static QByteArray Content(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

  private slots:
    void aFailedPrintKeepsTheEarlierFileAndSaysSo() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("page.pdf");
        {
            QFile earlier(pdf);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("the earlier page, whole\n");
        }
        const QByteArray before = Content(pdf);
        PrintingShell s;
        s.model().uniform.speed = 1.0;
        (void)AppendSingularity(s.model().table, Source, -5.0, 0.0, 3.0);
        s.plot()->refreshPlot();

        // A disk with room for little more than the earlier file.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit tight = old;
        tight.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tight), 0);
        const auto boxes = s.messages.boxes.size();
        s.print(pdf);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, SIG_DFL);

        QCOMPARE(Content(pdf), before);
        QCOMPARE(s.messages.boxes.size(), boxes + 1);
        QVERIFY(s.lastBoxText().starts_with("Cannot write " + pdf.toStdString()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        // With room, the page replaces the file.
        s.print(pdf);
        QVERIFY(Content(pdf).startsWith("%PDF"));
        QCOMPARE(s.messages.boxes.size(), boxes + 1);
    }
};

} // namespace velkora::test

QTEST_MAIN(velkora::test::PrintFileTest)
#include "print_file_test.moc"

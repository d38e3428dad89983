// SPDX-License-Identifier: MIT
// The installer's window and dialog driven as a user drives them, offscreen, with the message boxes
// answered by a recording service.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "installer/gui/install_dialog.h"
#include "installer/gui/install_window.h"
#include "support/recording_services.h"

using namespace velkora;
namespace fs = std::filesystem;

namespace {

/// Once the dialog is up, lets `act` fill it in and press a button.
void WhenDialogOpens(const std::function<void(InstallDialog&)>& act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<InstallDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        act(*dialog);
    });
}

} // namespace

class InstallWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void dialogShowsItsFieldsAndDefaults();
    void exitCopiesAndCreatesNothing();
    void installThroughTheDialogCopiesAndShowsTheEnd();
    void destinationMustBeAFullPath();

  private:
    EnvironmentLookup Env() const {
        return [this](const char* n) -> const char* {
            const auto it = vars_.find(n);
            return it == vars_.end() ? nullptr : it->second.c_str();
        };
    }
    fs::path Root() const { return fs::path(dir_->path().toStdString()); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::map<std::string, std::string> vars_;
};

void InstallWindowTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    vars_ = {{"HOME", (Root() / "home").string()},
             {"VELKORA_CONFIG_DIR", (Root() / "config").string()},
             {"XDG_DATA_HOME", (Root() / "data").string()}};
    fs::create_directories(Root() / "home");
    fs::create_directories(Root() / "src" / "PAL");
    std::ofstream(Root() / "src" / "velkora.lst") << "velkora velkora\nPAL/System.pal PAL/SYSTEM.PAL\n";
    std::ofstream(Root() / "src" / "velkora", std::ios::binary) << std::string(9000, 'v');
    std::ofstream(Root() / "src" / "PAL" / "System.pal", std::ios::binary) << std::string(1024, 'p');
}

void InstallWindowTest::dialogShowsItsFieldsAndDefaults() {
    InstallDialog dialog("/media/dist", "/home/u/velkora", nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QString("Velkora Install"));
    QStringList labels;
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        labels << l->text();
    labels.sort();
    QCOMPARE(labels, (QStringList{"Destination Directory :", "Source Directory :"}));
    QCOMPARE(dialog.installButton()->text(), QString("&Install"));
    QCOMPARE(dialog.exitButton()->text(), QString("E&xit"));
    // On opening the source field has the focus with all of its text selected.
    QCOMPARE(QApplication::focusWidget(), dialog.sourceField());
    QCOMPARE(dialog.sourceField()->selectedText(), QString("/media/dist"));
    QCOMPARE(dialog.destinationField()->text(), QString("/home/u/velkora"));

    // The window offers ~/velkora as the destination.
    test::RecordingMessages messages;
    InstallWindow window(messages, Env());
    QString offered;
    WhenDialogOpens([&offered](InstallDialog& d) {
        offered = d.destinationField()->text();
        d.exitButton()->click();
    });
    window.RunInstall();
    QCOMPARE(offered, QString::fromStdString((Root() / "home" / "velkora").string()));
}

void InstallWindowTest::exitCopiesAndCreatesNothing() {
    test::RecordingMessages messages;
    InstallWindow window(messages, Env());
    window.show();
    const fs::path dest = Root() / "dest";
    WhenDialogOpens([&](InstallDialog& d) {
        d.sourceField()->setText(QString::fromStdString((Root() / "src").string()));
        d.destinationField()->setText(QString::fromStdString(dest.string()));
        QTest::keyClick(d.exitButton(), Qt::Key_Space);
    });
    window.RunInstall();
    QVERIFY(!fs::exists(dest));
    QVERIFY(!fs::exists(Root() / "config"));
    QVERIFY(!fs::exists(Root() / "data"));
    QVERIFY(messages.boxes.empty());
    QVERIFY(window.progressLayout() == nullptr);
    QVERIFY(!window.isVisible());
}

void InstallWindowTest::installThroughTheDialogCopiesAndShowsTheEnd() {
    test::RecordingMessages messages;
    InstallWindow window(messages, Env());
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const fs::path dest = Root() / "dest";
    WhenDialogOpens([&](InstallDialog& d) {
        d.sourceField()->setText(QString::fromStdString((Root() / "src").string() + "/"));
        d.destinationField()->setText(QString::fromStdString(dest.string() + "/"));
        QTest::keyClick(d.installButton(), Qt::Key_Space);
    });
    window.RunInstall();

    QVERIFY(fs::exists(dest / "velkora"));
    QCOMPARE(fs::file_size(dest / "PAL" / "SYSTEM.PAL"), std::uintmax_t{1024});
    QVERIFY(fs::exists(Root() / "data" / "applications" / "velkora-personal.desktop"));
    std::ifstream settings(Root() / "config" / "VELKORA.INI");
    std::string first, second;
    std::getline(settings, first);
    std::getline(settings, second);
    QCOMPARE(QString::fromStdString(second), QString::fromStdString("originalDir=" + dest.string() + "/PAL"));
    QCOMPARE(int(messages.boxes.size()), 1);
    QCOMPARE(QString::fromStdString(messages.boxes[0].text), QString("Installation complete..."));

    // The panel ended at 100 % with the thumb at the end of its track, and that is what was drawn.
    const ProgressPanelLayout* p = window.progressLayout();
    QVERIFY(p != nullptr);
    QCOMPARE(p->percent, 100);
    QCOMPARE(p->thumbX, p->left + 367);
    const QImage shot = window.grab().toImage();
    QCOMPARE(shot.pixelColor(p->thumbX + 6, p->thumbY + 11), QColor(0, 0, 160));
    QCOMPARE(shot.pixelColor(p->left + 17 + 6, p->thumbY + 11), QColor(160, 160, 160)); // the empty track
    // The banner: black, white and the grey between them on the grey window.
    bool black = false, white = false;
    for (int y = 40; y < 100; ++y)
        for (int x = 40; x < 400; ++x) {
            const QColor c = shot.pixelColor(x, y);
            black = black || c == QColor(0, 0, 0);
            white = white || c == QColor(255, 255, 255);
        }
    QVERIFY(black && white);
    QCOMPARE(shot.pixelColor(5, shot.height() - 5), QColor(128, 128, 128));
    shot.save(QString::fromStdString((fs::temp_directory_path() / "velkora-install-window.png").string()));
}

// A destination that is not a full path (empty, blank, relative) or that holds a control character is
// refused with a message, and the dialog stays open for a better one; the surrounding blanks of a good one
// are dropped.
void InstallWindowTest::destinationMustBeAFullPath() {
    // Should a refusal fail, the relative names land in the scratch folder, not wherever the test runs.
    const QString here = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QString::fromStdString(Root().string())));
    test::RecordingMessages messages;
    InstallWindow window(messages, Env());
    window.show();
    const fs::path dest = Root() / "dest";
    const QString bad[] = {"velkora",
                           "./velkora",
                           QString::fromStdString(dest.string() + "\nExec=x"),
                           QString::fromStdString(dest.string() + "\t"),
                           "   ",
                           ""};
    int refusals = 0;
    WhenDialogOpens([&](InstallDialog& d) {
        // A failed check leaves this early: the dialog must not then wait for a click that never comes.
        struct CloseWhenLeft {
            InstallDialog& dialog;
            ~CloseWhenLeft() {
                if (dialog.isVisible()) dialog.done(0);
            }
        } closeWhenLeft{d};
        d.sourceField()->setText(QString::fromStdString((Root() / "src").string()));
        for (const QString& typed : bad) {
            d.destinationField()->setText(typed);
            d.installButton()->click();
            QVERIFY2(d.isVisible(), qPrintable("the dialog closed on " + typed));
            QCOMPARE(int(messages.boxes.size()), refusals + 1);
            QCOMPARE(messages.boxes.back().icon, MessageIcon::Stop);
            QCOMPARE(d.destinationField()->text(), typed); // kept for mending
            ++refusals;
        }
        d.destinationField()->setText(QString::fromStdString("  " + dest.string() + " "));
        d.installButton()->click();
    });
    window.RunInstall();
    QVERIFY(QDir::setCurrent(here));
    QCOMPARE(refusals, int(std::size(bad)));
    QVERIFY(fs::exists(dest / "velkora"));
    QVERIFY(!fs::exists(Root() / "velkora"));
    QVERIFY(!fs::exists("/velkora"));
    QCOMPARE(QString::fromStdString(messages.boxes.back().text), QString("Installation complete..."));
}

QTEST_MAIN(InstallWindowTest)
#include "install_window_test.moc"

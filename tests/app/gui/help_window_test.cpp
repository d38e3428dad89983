// SPDX-License-Identifier: MIT
// The help window on the real guide: its pictures load, links move between sections with back and
// forward, web links leave for the desktop, find wraps and reports a miss, a missing guide is refused.

#include <QLabel>
#include <QTextBrowser>
#include <QtTest>

#include "app/help_window.h"

using namespace velkora;

namespace {

// Built from the source directory fixed at compile time, so the tests read the guide in the source
// tree whatever the working directory is. The URL carries no fragment, and the tests compare it
// with source() to tell that the browser is back at, or still on, the plain page.
QUrl Guide() {
    return QUrl::fromLocalFile(QStringLiteral(VELKORA_SOURCE_DIR "/dist/HELP/velkora.html"));
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void showsTheGuideWithItsPictures();
    void sectionLinksStayWithBackAndForward();
    void otherLinksLeaveForTheDesktop_data();
    void otherLinksLeaveForTheDesktop();
    void findWrapsAndReportsAMiss();
    void missingGuideIsRefused();
};

void HelpWindowTest::showsTheGuideWithItsPictures() {
    HelpWindow window(nullptr);
    QVERIFY(window.open(Guide()));
    QVERIFY(window.windowTitle().contains(QStringLiteral("User Guide")));
    for (const char* picture : {"picture-psi.png", "sample-Rankine.png"}) {
        const QVariant data =
            window.browser()->loadResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(picture)));
        QImage image;
        // The resource may come back as the file's raw bytes or as an image already decoded. Bytes
        // are decoded first, and the variant is read as an image only if that left nothing, so
        // either form passes and a picture that cannot be decoded fails under its own name.
        if (data.canConvert<QByteArray>()) image.loadFromData(data.toByteArray());
        if (image.isNull()) image = data.value<QImage>();
        QVERIFY2(!image.isNull(), picture);
    }
}

// The handler given to the window records each URL passed to it and returns true, so an empty list
// at the end proves that a section link was never handed outside.
void HelpWindowTest::sectionLinksStayWithBackAndForward() {
    QList<QUrl> external;
    HelpWindow window([&external](const QUrl& u) {
        external << u;
        return true;
    });
    QVERIFY(window.open(Guide()));
    // The signal is emitted directly, so the test need not find and click the link on the page.
    // The link is a bare fragment, which has to be resolved against the guide already open.
    emit window.browser()->anchorClicked(QUrl(QStringLiteral("#keys")));
    QCOMPARE(window.browser()->source().fragment(), QStringLiteral("keys"));
    QVERIFY(window.browser()->isBackwardAvailable());
    window.browser()->backward();
    QCOMPARE(window.browser()->source(), Guide());
    QVERIFY(window.browser()->isForwardAvailable());
    window.browser()->forward();
    QCOMPARE(window.browser()->source().fragment(), QStringLiteral("keys"));
    QVERIFY(external.isEmpty());
}

void HelpWindowTest::otherLinksLeaveForTheDesktop_data() {
    QTest::addColumn<QString>("link");
    QTest::newRow("web") << "https://velkora.org/";
    QTest::newRow("mail") << "mailto:developers@velkora.org";
}

void HelpWindowTest::otherLinksLeaveForTheDesktop() {
    QFETCH(QString, link);
    QList<QUrl> external;
    HelpWindow window([&external](const QUrl& u) {
        external << u;
        return true;
    });
    QVERIFY(window.open(Guide()));
    emit window.browser()->anchorClicked(QUrl(link));
    // Comparing the whole list checks the link and the number of calls together: a link handed
    // over twice would fail as well. The page itself must not move.
    QCOMPARE(external, QList<QUrl>{QUrl(link)});
    QCOMPARE(window.browser()->source(), Guide());
}

void HelpWindowTest::findWrapsAndReportsAMiss() {
    HelpWindow window(nullptr);
    QVERIFY(window.open(Guide()));
    auto* status = window.findChild<QLabel*>(QStringLiteral("HelpFindStatus"));
    QVERIFY(status);
    QVERIFY(window.find(QStringLiteral("Rankine")));
    QCOMPARE(window.browser()->textCursor().selectedText(), QStringLiteral("Rankine"));
    // After a hit the cursor stands at the end of the selected word. This position identifies the
    // first occurrence, and the later searches are measured against it.
    const int first = window.browser()->textCursor().position();
    QVERIFY(window.find(QStringLiteral("Rankine")));
    QVERIFY(window.browser()->textCursor().position() > first);
    // From the last occurrence the next search starts again at the top.
    QTextCursor end = window.browser()->textCursor();
    end.movePosition(QTextCursor::End);
    window.browser()->setTextCursor(end);
    // With the cursor at the end of the text no occurrence lies ahead, so the search can succeed
    // only by starting over, and it must then land on the first position again.
    QVERIFY(window.find(QStringLiteral("Rankine")));
    QCOMPARE(window.browser()->textCursor().position(), first);
    QVERIFY(window.find(QStringLiteral("Rankine"), true));
    QVERIFY(window.browser()->textCursor().position() > first);
    QVERIFY(status->text().isEmpty());
    QVERIFY(!window.find(QStringLiteral("no such words in the guide")));
    QCOMPARE(status->text(), QStringLiteral("Not found"));
}

void HelpWindowTest::missingGuideIsRefused() {
    const QUrl missing =
        QUrl::fromLocalFile(QStringLiteral(VELKORA_SOURCE_DIR "/dist/HELP/no-such-guide.html"));
    HelpWindow window(nullptr);
    QVERIFY(!window.open(missing));
    QWidget owner;
    QVERIFY(!ShowHelpPage(missing, nullptr, &owner));
    // A refused page must leave no window behind under its owner, while the guide leaves exactly
    // one. As a child of the owner it is destroyed with it when the test ends.
    QVERIFY(owner.findChildren<HelpWindow*>().isEmpty());
    QVERIFY(ShowHelpPage(Guide(), nullptr, &owner));
    QCOMPARE(owner.findChildren<HelpWindow*>().size(), 1);
}

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"

// SPDX-License-Identifier: MIT
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "support/german_locale.h"

using velkora::test::RunProgram;

namespace {

// Prints sample and generated flows with the print command and judges the PDF by what poppler's
// tools read back from it. Each test runs the program through RunProgram, checks its exit code
// first, then compares the JSON on its standard output with the page data and text that Tool
// extracts. PDF paths come from Out and are reused within a test, so a file has to be read before
// the next run overwrites it. The locale test also changes the environment of this process, which
// the program inherits.
class PrintPageTest : public velkora::test::CliFixture {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, so neither the base set-up below nor the test
        // body runs. Finding pdftotext stands for pdfinfo too, as both come in one package.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
        CliFixture::SetUp();
    }
    static QString Tool(const char* program, const std::string& pdf) {
        QProcess p;
        // The final "-" sends the text to standard output, where it is read below; pdfinfo prints
        // there by itself and takes the file alone. The name is compared as a std::string because
        // two char pointers would compare addresses.
        p.start(program, program == std::string("pdftotext")
                             ? QStringList{"-layout", QString::fromStdString(pdf), "-"}
                             : QStringList{QString::fromStdString(pdf)});
        // A tool that does not start leaves the output empty, and the callers' contains checks
        // then fail.
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

std::string Sample(const char* name) {
    return std::string(VELKORA_SOURCE_DIR) + "/dist/XYB/" + name;
}

TEST_F(PrintPageTest, EveryPictureKindPrintsOneLandscapePageWithItsLegend) {
    for (const char* picture : {"trajectory", "psi", "bands", "vectors"}) {
        SCOPED_TRACE(picture);
        const std::string pdf = Out("page.pdf");
        const auto run =
            RunProgram({"print", Sample("2s2v1d.xyb"), "-o", pdf, "--picture", picture, "--size", "450x300"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.json()["picture"].toString().toStdString(), picture);
        EXPECT_TRUE(run.json()["completed"].toBool());
        EXPECT_EQ(run.json()["pages"].toInt(), 1);
        const QString info = Tool("pdfinfo", pdf);
        // A4 on its side in points of 1/72 inch: 297 mm is 842 and 210 mm is 595, so an upright
        // page would read 595 x 842.
        EXPECT_TRUE(info.contains("842 x 595")) << info.toStdString();
        EXPECT_TRUE(info.contains("VELKORA: Printing")) << info.toStdString();
        // The -layout option pads columns with spaces; simplified() turns each run of blanks and
        // line ends into one space, so the legend lines match wherever they stand.
        const QString text = Tool("pdftotext", pdf).simplified();
        for (const char* line : {"S = Source", "I = Intensity", "UNIFORM FLOW: Velocity = 1.00, Angle = 0.00",
                                 "D @(X: 8.00, Y: 0.00) I: 15.0000"})
            EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
        // A colour picture goes to paper without loss: deflated pixels, never a JPEG.
        if (std::string(picture) != "trajectory" && std::string(picture) != "vectors" &&
            !QStandardPaths::findExecutable("pdfimages").isEmpty()) {
            // pdfimages is optional: without it only this check is left out and the test goes on.
            QProcess images;
            images.start("pdfimages", {"-list", QString::fromStdString(pdf)});
            images.waitForFinished(60000);
            const QString list = QString::fromUtf8(images.readAllStandardOutput());
            // Proves that the list holds a picture at all; an empty list would also pass the jpeg
            // check below.
            EXPECT_TRUE(list.contains(" image ")) << list.toStdString();
            EXPECT_FALSE(list.contains("jpeg")) << list.toStdString();
        }
    }
}

TEST_F(PrintPageTest, AFullTableContinuesOnFurtherPagesWithNoLineLost) {
    velkora::FlowModel m;
    // Every entry gets its own x and intensity, so no two lines of the printed table are alike.
    for (int i = 0; i < velkora::SingularityCapacity; ++i)
        (void)velkora::AppendSingularity(m.table, velkora::Vortex, -14.0 + 0.17 * i, (i % 11) - 5.0,
                                         0.001 * (i + 1));
    m.uniform.speed = 1.0;
    const std::string pdf = Out("full.pdf");
    const auto run = RunProgram({"print", Save(m, "full.xyb"), "-o", pdf, "--picture", "psi"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A4 at 300 pixels to the inch holds 57 lines beside the picture and 62 on each further page.
    EXPECT_EQ(run.json()["pages"].toInt(), 3);
    const QString text = Tool("pdftotext", pdf);
    // Each table line holds "@(X:" once, so the count shows a line lost or printed twice at a page
    // break.
    EXPECT_EQ(text.count("@(X:"), velkora::SingularityCapacity);
    // The entry at i = 159 has intensity 0.001 * 160 = 0.1600.
    EXPECT_TRUE(text.contains("I: 0.1600"));
    // The line end in the pattern keeps 3 from matching the start of a number such as 30.
    EXPECT_TRUE(Tool("pdfinfo", pdf).contains(QRegularExpression("Pages:\\s+3\\n")));
}

// A user with a German locale gets the same numbers on the page and in the output as everyone else.
TEST_F(PrintPageTest, NumbersKeepTheirPointUnderAGermanLocale) {
    const velkora::test::GermanLocale german = velkora::test::FindGermanLocale();
    if (!german.available()) GTEST_SKIP() << german.why;
    struct Case {
        const char* command;
        std::vector<std::string> args;
    };
    const std::string pdf = Out("german.pdf");
    const std::string png = Out("german.png");
    // Both commands are tried because they write numbers on different ways out: print on the page
    // and in the JSON, render in the JSON alone.
    const Case cases[] = {
        {"print", {"print", Sample("2s2v1d.xyb"), "-o", pdf, "--size", "450x300"}},
        {"render", {"render", Sample("2s2v1d.xyb"), "-o", png, "--picture", "psi", "--size", "150x100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const auto plain = RunProgram(c.args);
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        // Has to be read now, since the German run writes to the same PDF.
        const QString plainText = c.command == std::string("print") ? Tool("pdftotext", pdf) : QString();
        // LC_ALL overrides the other locale variables. It is removed right after the run so that
        // the next case's plain run is not German as well.
        setenv("LC_ALL", german.name.c_str(), 1);
        const auto run = RunProgram(c.args);
        unsetenv("LC_ALL");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, plain.out);
        if (c.command != std::string("print")) continue;
        const QString text = Tool("pdftotext", pdf);
        EXPECT_EQ(text, plainText);
        // Equal texts alone would also pass if both runs printed decimal commas; these fixed lines
        // demand the point.
        for (const char* line :
             {"UNIFORM FLOW: Velocity = 1.00, Angle = 0.00", "D @(X: 8.00, Y: 0.00) I: 15.0000"})
            EXPECT_TRUE(text.simplified().contains(line)) << line << "\n" << text.toStdString();
    }
}

TEST_F(PrintPageTest, AnOutputThatCannotBeWrittenExitsWithOne) {
    // The parent folder is never created, so the file cannot be opened for writing.
    const std::string target = Out("no-such-folder/page.pdf");
    const auto run = RunProgram({"print", Sample("2s2v1d.xyb"), "-o", target});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("velkora print: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(target), std::string::npos) << run.err;
    // The JSON report belongs to success only; a failed print leaves standard output empty.
    EXPECT_TRUE(run.out.empty());
}

} // namespace

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Whole printed pages compared with an expected text file, checked by hand
// once: tests/<folder>/pages/<name>.txt. Each page is written as its lines,
// pages parted by a line holding "<page>" alone; trailing blanks of a line
// are kept, as a print's columns are.
//
// On a difference the pages printed are written next to the test executable
// as <name>.actual.txt, so the new layout can be read, checked and copied over
// the expected file.
QString PagesAsText(const QList<QStringList> &pages);
::testing::AssertionResult PagesMatchFile(const QList<QStringList> &pages, const QString &folder,
                                          const QString &name);

#define EXPECT_PAGES(pages, folder, name) EXPECT_TRUE(PagesMatchFile((pages), (folder), (name)))

// Whether the PDF at pdfPath, read back with pdftotext, shows every non-blank
// line of `pages` whole and in order (runs of blanks compared as one, as
// pdftotext rebuilds them only roughly).
::testing::AssertionResult PdfShowsLinesWhole(const QString &pdfPath,
                                              const QList<QStringList> &pages);

// Where the program keeps its files: the database and photos beside the program.
#pragma once

#include <QString>

namespace AppPaths {

// The folder that holds "quillmere.db" and "student_photos/": the
// application's own directory.
QString dataDirectory();

// Full path of "quillmere.db" in the data directory.
QString databaseFilePath();

// The user's Documents folder joined with a suggested file name: where the
// save dialogs of exports and documents start.
QString documentsFilePath(const QString &fileName);

// A stored or typed value made fit to stand in a suggested file name: path
// separators ("/", "\\") and ".." become "_", so that a name such as
// "../../x" or "A/B" cannot point the save dialog at another folder, and so
// do the characters no file system takes in a name (control characters and
// : * ? " < > |). Letters of every script, with their vowel signs and
// accents, and every other character stay as they are.
QString fileNamePart(const QString &value);

// Whether a character may stand in a suggested name as it is: a letter of any
// script or a mark that belongs to one (a Devanagari vowel sign), a digit,
// or "_". The report card's name part keeps only these.
bool isNameCharacter(char32_t c);

// Points the data directory somewhere else for the rest of the process.
// Only the test fixtures call this (each case gets a fresh folder); the
// program itself has no option or variable for it. An empty path returns
// to the application directory.
void setDataDirectoryForTests(const QString &directory);

} // namespace AppPaths

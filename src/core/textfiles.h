#pragma once

#include <QString>

#include <optional>

// The program keeps a few values in one-line text files of its folders (the
// last company chosen, the network mode, the last backup): what counts is the
// first comma-separated field of the first line.

// That field; nullopt when the file is missing or cannot be read.
std::optional<QString> ReadOneLineFile(const QString &path);
// Replaces the file with `line` and a CRLF, or leaves it as it was on failure.
bool WriteOneLineFile(const QString &path, const QString &line);

class Session;

// The company-year's backup marker: folder + year + company + "BK.DAT". It holds
// the date of the last backup made while that company and year were in use.
QString LastBackupFileName(const Session &session);

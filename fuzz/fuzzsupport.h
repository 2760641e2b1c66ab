#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the application object the readers expect, and the
// ways a target reads its input.
namespace FuzzSupport {

// Makes the application (offscreen, no settings of the user touched) once; Qt's
// messages about malformed input are dropped, since every input is malformed.
void startApplication();

// The input as UTF-8 text (invalid sequences become U+FFFD, as a file read would).
QString text(const uint8_t *data, size_t size);

// Fails the run (libFuzzer reports it as a crash) with a message naming what differs.
[[noreturn]] void fail(const char *what, const QString &expected, const QString &found);

} // namespace FuzzSupport

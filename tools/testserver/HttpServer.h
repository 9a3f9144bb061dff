#pragma once
// A small HTTP/1.0 server on 127.0.0.1 for the end-to-end tests of web pages: files below a
// folder, and paths that misbehave on purpose:
//   /redirect/file      302 to file:///etc/passwd
//   /redirect/to/PATH   302 to /PATH
//   /loop/N             302 to /loop/N+1, without end
//   /big                3 MiB of text with its length announced
//   /bigstream          3 MiB of text without a length (ended by closing)
//   /slow               headers, then one byte every half second for a minute
// Each request is logged as "testserver: http GET PATH STATUS".
#include <cstdint>
#include <string>

// Listens, prints "testserver: listening on 127.0.0.1:PORT" and serves until the process ends;
// false when it cannot listen.
bool RunHttpServer(const std::string& root, uint16_t port);

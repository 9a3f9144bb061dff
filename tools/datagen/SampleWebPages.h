#pragma once
// The sample web pages (data/web) beside the program, for the test server's HTTP mode to
// serve: pages that name the charset "euc-kr" are written in code page 949 (their sources are
// UTF-8), the rest are copied as they are; the picture the notice page shows is drawn here.
#include <string>

namespace datagen
{
// Answers the number of files written, or -1 with the reason.
int WriteSampleWebPages(const std::string& sources, const std::string& out, std::string& error);
} // namespace datagen

#pragma once
// A start-up self-check of the program, off unless the environment asks for it. It runs
// once after start-up and writes what it found to standard error, one "self-check:" line
// each, so that a test can start the real program and see what reached it:
// - KESTRAVA_SELF_CHECK_NIF=<file name in the models folder>: the model is loaded the way
//   the game loads files (archives first, then the disk); each room with its portal count
//   and each texture with its size and first pixel are written.
// - KESTRAVA_SELF_CHECK_SERVER=<port>: connects to 127.0.0.1 on that port, sends a login
//   request and waits up to five seconds for what the interface is asked to show.
// - KESTRAVA_SELF_CHECK_SCREENSHOT=<0..4>: draws one frame cleared to (0.25, 0.5, 0.75) and
//   writes it as the screenshot of that mode (bmp, jpg, tga, png, dds).
void RunStartupSelfCheck();

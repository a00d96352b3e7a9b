// Starting the program with its window: hand the file over to a running
// instance, or open the comparison window and run it until it closes.
#pragma once

namespace korvane {

class TfmMainKorvane;
class TInstanceServer;

// Hands what a later start sends to the window: a path is a forwarded file,
// an empty payload raises the window.
void ConnectInstance(TInstanceServer& server, TfmMainKorvane& window);

// Returns the exit status.
int RunWindowProgram(int argc, char** argv);

} // namespace korvane

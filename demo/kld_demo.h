// KLD_DEMO: the program's start-up, shared by the shipped executable, its
// end-to-end tests and the start-up bench, so that all three run the same code.
#pragma once

#include <functional>

class TApplication;

/// Creates the program's windows through the application, in start-up order:
/// the intro window Form1 (the first, so the main window), then the demo
/// window Form2, whose creation handler prepares the control.
void CreateDemoForms(TApplication &application);

/// The whole program: brings up the platform, creates the windows, runs the
/// message loop and shuts down. `beforeRun` (for the bench and the tests; the
/// executable passes none) is called once the windows exist, before the loop.
/// Returns the process's exit code.
int RunDemo(int &argc, char **argv, const std::function<void(TApplication &)> &beforeRun = {});

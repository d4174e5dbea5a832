#pragma once

#include "pkg_simple_runner/simple_runner.hpp"

// What the application hands to the runner: the title "KOVA - pakbonnen", the form MyForm over a
// new MyFormParametersProvider, the worker entry points, the route-list package's and the
// application's texts, and the spreadsheet service as the one required tool. The caller adds what
// depends on the program (build version, window manager).
SimpleRunnerOptions myRunnerOptions();

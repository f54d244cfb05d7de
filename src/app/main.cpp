/*
 * Entry point: hands the arguments to run_vardoke and returns its exit code.
 */
#include "app/startup.h"

int main(int argc, char** argv) { return vardoke::app::run_vardoke(argc, argv); }

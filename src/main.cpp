#include "app/SwiskyApp.h"

int main(int argc, char** argv) { return swisky::SwiskyApp::main(argc, argv); }

#include "engine/fractal.h"
int main() { return 0; }

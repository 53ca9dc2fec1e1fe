// The start-up switches that put PNG alpha into the pixels, for pictures
// loaded into surfaces and for pictures image scripts draw. Both start at 0;
// the program turns them on before it loads anything.
#pragma once

void VekImage_EnablePngAlphaMasks();

// The play screen's form of the bar's advisors (BarPlay.cpp), which the app
// wires at load: the foreman and the tutorial.
#pragma once

class CBarAdvisor;

CBarAdvisor& BarPlay_Advisor();

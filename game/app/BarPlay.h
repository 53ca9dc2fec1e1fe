// The play screen's forms of what the bar asks (BarPlay.cpp), which the
// app wires at load: its advisors, the foreman and the tutorial, and the
// appeal radius, g_RadiusMgr.
#pragma once

class CBarAdvisor;
class CBarRadius;

CBarAdvisor& BarPlay_Advisor();
CBarRadius& BarPlay_Radius();

// The top bar's sprite logics: the deadline meter with its bar and expert
// notch, the appeal smiley, the goal check marks and the appeal-flow icon.
#pragma once

class CDynamic;

int TopBarDeadlineMeterLogic(CDynamic* pObj);
int TopBarDeadlineBarLogic(CDynamic* pObj);
int TopBarDeadlineNotchLogic(CDynamic* pObj);
int TopBarSmileyLogic(CDynamic* pObj);
int TopBarGoalCheckLogic(CDynamic* pObj);
int TopBarAppealFlowLogic(CDynamic* pObj);

// The bar's share of a deadline limit left, in percent (64 bits): the
// time left × 100 / the limit, a limit of 0 taken as 600000 ms.
unsigned long long TopBar_DeadlinePercent(unsigned long dwLeftMs, unsigned long dwLimitMs);
// Where the expert notch stands on the bar: the expert time mapped onto
// 85 .. 0 over the limit, clamped (64 bits).
int TopBar_NotchOffset(unsigned long dwExpertMs, unsigned long dwLimitMs);

// Installs the six logics by name.
void TopLogics_Register();

// A fireworks show: after Start each Update may launch a ball that rises on
// a projectile curve and bursts into 16 picture pieces; the show ends after
// its duration or when stopped.
#pragma once

class CDynamic;

#define FIREWORKS_BALL_ID 1201
#define FIREWORKS_PIECE_ID 1202
#define FIREWORKS_MAX_BALLS 5
#define FIREWORKS_PIECES 16

class CFireworks
{
public:
    CFireworks();
    ~CFireworks();

    // Seconds 0: no end. False for a negative duration.
    bool Init(double dSeconds);
    void Term();
    void Start();
    void Update();
    // Removes every ball and piece at once.
    void Stop();
    // The balls in flight finish.
    void StopNoRemove();
    bool IsFinished();
    void UpdateFinishedFlag();
    bool MakeFirework();

    bool IsInitialised() const { return m_bInitialised; }
    bool IsStarted() const { return m_bStarted; }
    bool IsStopped() const { return m_bStopped; }

    static int s_nNumFireworks;
    static double s_nAverageBallsPerSecond;
    static double s_nAverageBallTravelTime;
    // Ball image sets by kind 1 to 4 (entry 0 empty).
    static char s_aryExpBalls[5][128];
    // Piece offsets by kind (0 and 5 to 7 null).
    static int* s_aryExpBallsX[8];
    static int* s_aryExpBallsY[8];

private:
    bool m_bInitialised;
    bool m_bFinished;
    bool m_bStarted;
    bool m_bStopped;
    double m_dSeconds;
    unsigned long m_dwRefTime;
    unsigned long m_dwStartTime;
};

int FireworksBallLogic(CDynamic* pObj);

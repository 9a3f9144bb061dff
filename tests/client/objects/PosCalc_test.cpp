// Server-driven motion: straight and circular starts, queries before the start, the heading
// conversions, and directions the server may send that have no horizontal part.
#include "client/objects/PosCalc.h"

#include "platform/os/Log.h"

#include "ObjectsTestSupport.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Circle cases use it as the speed too: with a turn rate of kPi / 2 the radius is speed / rate =
// 2, which gives whole-number end points.
constexpr float kPi = 3.14159265358979f;

std::vector<std::string>& PosCalcTestLog()
{
    // A function-local static, so the plain callback below can reach it; it outlives each test,
    // which is why SetUp empties it.
    static std::vector<std::string> lines;
    return lines;
}

void PosCalcTestCapture(OsLogLevel, const char* text)
{
    PosCalcTestLog().push_back(text);
}

// One start and one query. Times are in milliseconds, angles in radians, and speed, acceleration
// and turn rate are per second.
struct PosCalcCase
{
    const char* name;
    bool byHeading;
    NiPoint3 start;
    // Need not be of unit length: {3, 0, 4} at speed 5 for 2 s covers 10 units and ends at {6, 0,
    // 8}.
    NiPoint3 direction; // by direction
    float heading;      // by heading
    float speed;
    float accel;
    float turnRate;
    int32_t startTime;
    int32_t queryTime;
    NiPoint3 position;
    // Not wrapped into one turn: half a circle to the left from heading 0 is expected as -kPi, not
    // kPi.
    float expectedHeading;
    float expectedSpeed;
    bool circular;
};

// Compares each axis by itself; a NaN coordinate fails too, since it is within no tolerance.
void ExpectNear(const NiPoint3& expected, const NiPoint3& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-3f);
    EXPECT_NEAR(expected.y, actual.y, 1e-3f);
    EXPECT_NEAR(expected.z, actual.z, 1e-3f);
}

class PosCalcTest : public ObjectsAssertTest
{
protected:
    void SetUp() override
    {
        ObjectsAssertTest::SetUp();
        PosCalcTestLog().clear();
        OsSetLogCapture(PosCalcTestCapture);
    }
    void TearDown() override
    {
        // The capture is a global hook, so it is removed here rather than left to collect the
        // lines of later tests.
        OsSetLogCapture(nullptr);
        ObjectsAssertTest::TearDown();
    }
};

TEST_F(PosCalcTest, StatesAtAMoment)
{
    const NiPoint3 o(0, 0, 0);
    // Heading 0 faces -y and kPi / 2 faces +x. The first case runs 1 s: 10 * 1 + 2 * 1 * 1 / 2 =
    // 11 units, ending at speed 10 + 2 = 12. A query before the start gives the start state, with
    // speed 10 and not 9. The quarter circle has its centre at (2, 0), so it ends at (2, -2); a
    // negative rate puts the centre at (-2, 0). In the wrap case the clock passes from the largest
    // to the smallest value: 499 + 1 + 500 = 1000 ms, so the elapsed time must come from a
    // wrapping difference and not from comparing the two times.
    const PosCalcCase cases[] = {
        {"straight with acceleration", false, o, {0, -1, 0}, 0, 10, 2, 0, 1000, 2000, {0, -11, 0}, 0, 12, false},
        {"500 ms before the start", false, {1, 2, 3}, {0, -1, 0}, 0, 10, 2, 0, 1000, 500, {1, 2, 3}, 0, 10, false},
        {"at the start", false, {1, 2, 3}, {1, 0, 0}, 0, 10, 0, 0, 1000, 1000, {1, 2, 3}, kPi / 2, 10, false},
        {"straight rising along +x", false, o, {3, 0, 4}, 0, 5, 0, 0, 0, 2000, {6, 0, 8}, kPi / 2, 5, false},
        {"straight along +y", false, o, {0, 2, 0}, 0, 1, 0, 0, 0, 3000, {0, 3, 0}, kPi, 1, false},
        {"quarter circle", false, o, {0, -1, 0}, 0, kPi, 0, kPi / 2, 0, 1000, {2, -2, 0}, kPi / 2, kPi, true},
        {"half circle turning left", false, o, {0, -1, 0}, 0, kPi, 0, -kPi / 2, 0, 2000, {-4, 0, 0}, -kPi, kPi, true},
        {"circle keeps its speed against an acceleration",
         false,
         o,
         {0, -1, 0},
         0,
         kPi,
         3,
         kPi / 2,
         0,
         1000,
         {2, -2, 0},
         kPi / 2,
         kPi,
         true},
        {"by heading, straight", true, {5, 5, 0}, {}, kPi / 2, 4, 0, 0, 0, 500, {7, 5, 0}, kPi / 2, 4, false},
        {"by heading, circle", true, o, {}, 0, kPi, 0, kPi / 2, 0, 1000, {2, -2, 0}, kPi / 2, kPi, true},
        {"start near the clock's wrap",
         false,
         o,
         {0, -1, 0},
         0,
         10,
         0,
         0,
         std::numeric_limits<int32_t>::max() - 499,
         std::numeric_limits<int32_t>::min() + 500,
         {0, -10, 0},
         0,
         10,
         false},
    };
    for (const PosCalcCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPosCalc calc;
        if (c.byHeading)
            calc.InitWithHeading(c.startTime, c.start, c.speed, c.accel, c.heading, c.turnRate);
        else
            calc.Init(c.startTime, c.start, c.direction, c.speed, c.accel, c.turnRate);
        EXPECT_EQ(c.circular, calc.IsCircular());
        // No case expects 99, so an output that GetState leaves unwritten fails the checks below.
        NiPoint3 position(99, 99, 99);
        float heading = 99, speed = 99;
        calc.GetState(c.queryTime, position, heading, speed);
        ExpectNear(c.position, position);
        EXPECT_NEAR(c.expectedHeading, heading, 1e-3f);
        EXPECT_NEAR(c.expectedSpeed, speed, 1e-3f);
    }
}

TEST_F(PosCalcTest, ACircleAfterARisingStartStaysLevel)
{
    CPosCalc calc;
    // The direction has length 5, so speed 10 gives the velocity (0, -6, 8). It has a vertical
    // part for the next start to inherit.
    calc.Init(0, NiPoint3(0, 0, 0), NiPoint3(0, -3, 4), 10, 0, 0);
    NiPoint3 velocity;
    ExpectNear(NiPoint3(0, -6, 8), calc.GetVelocity(velocity, 5000));
    // The same object is started again on purpose: a z of 8 per second left from the straight
    // start would lift the circle off the ground.
    calc.Init(0, NiPoint3(0, 0, 0), NiPoint3(0, -1, 0), kPi, 0, kPi / 2);
    NiPoint3 position;
    float heading = 0, speed = 0;
    calc.GetState(1000, position, heading, speed);
    ExpectNear(NiPoint3(2, -2, 0), position);
    // The velocity of a straight start is zero while circling, so a caller can't take the path of
    // a circle from GetVelocity.
    ExpectNear(NiPoint3(0, 0, 0), calc.GetVelocity(velocity, 1000));
}

TEST_F(PosCalcTest, NothingBeforeTheFirstStart)
{
    CPosCalc calc;
    EXPECT_FALSE(calc.IsActive());
    // Distinct values that must come back untouched: before a start, GetState writes none of its
    // outputs.
    NiPoint3 position(1, 2, 3);
    float heading = 4, speed = 5;
    calc.GetState(1000, position, heading, speed);
    ExpectNear(NiPoint3(1, 2, 3), position);
    EXPECT_EQ(4, heading);
    EXPECT_EQ(5, speed);
}

TEST_F(PosCalcTest, DirectionsWithoutAHorizontalPartTakeHeadingZeroWithoutABox)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        NiPoint3 direction;
        NiPoint3 position; // after 1 s at speed 2
    } cases[] = {
        {"zero", {0, 0, 0}, {0, 0, 0}},
        {"straight up", {0, 0, 5}, {0, 0, 2}},
        {"straight down", {0, 0, -1}, {0, 0, -2}},
        {"not a number", {nan, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPosCalc calc;
        // A vertical direction still moves at full speed, 2 units in 1 s, while zero and NaN
        // directions stay at the start.
        calc.Init(0, NiPoint3(0, 0, 0), c.direction, 2, 0, 0);
        NiPoint3 position;
        float heading = 9, speed = 0;
        calc.GetState(1000, position, heading, speed);
        // An exact comparison, which a NaN heading would fail as well.
        EXPECT_EQ(0, heading);
        ExpectNear(c.position, position);
        // A circle from such a start is still a circle of the speed's radius.
        calc.Init(0, NiPoint3(0, 0, 0), c.direction, kPi, 0, kPi / 2);
        calc.GetState(1000, position, heading, speed);
        ExpectNear(NiPoint3(2, -2, 0), position);
    }
    // Reports go to the debug output (each site once per run), never to a box.
    EXPECT_TRUE(TakeReports().empty());
    // The loop accepts an empty log, because a site that already reported earlier in the run stays
    // silent here.
    for (const std::string& line : PosCalcTestLog())
        EXPECT_NE(std::string::npos, line.find("CPosCalc::")) << line;
}

TEST_F(PosCalcTest, HeadingConversions)
{
    // Headings here lie between 0 and 2 * kPi, so -x is 3 * kPi / 2 and not -kPi / 2. Each row is
    // checked in both directions.
    const struct
    {
        float x, y, heading;
    } cases[] = {
        {1, 0, kPi / 2},
        {0, -1, 0},
        {0, 1, kPi},
        {-1, 0, 3 * kPi / 2},
        {0.70710678f, -0.70710678f, kPi / 4},
        {-0.70710678f, 0.70710678f, 5 * kPi / 4},
        {1.0000001f, 0, kPi / 2}, // rounding just past 1 stays a direction
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_NEAR(c.heading, CPosCalc::DirectionToHeading(c.x, c.y), 1e-4f);
        float x = 0, y = 0;
        CPosCalc::HeadingToDirection(c.heading, x, y);
        EXPECT_NEAR(c.x, x, 1e-4f);
        EXPECT_NEAR(c.y, y, 1e-4f);
    }
    // The tolerance lies between 0.009 and 0.011, and the order of the arguments does not matter.
    EXPECT_TRUE(CPosCalc::IsNearlyEqual(1.0f, 1.009f));
    EXPECT_TRUE(CPosCalc::IsNearlyEqual(1.009f, 1.0f));
    EXPECT_FALSE(CPosCalc::IsNearlyEqual(1.0f, 1.011f));
    EXPECT_TRUE(TakeReports().empty());
}
} // namespace

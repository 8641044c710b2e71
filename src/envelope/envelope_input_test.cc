/*
 * Runs short input texts through read_envelope_input and checks the structure it returns or the
 * message it throws. Texts that must be accepted go through read(), and the tests then look at the
 * fields. Texts that must be refused go through problem(), which turns the InputError into its
 * message for comparison. The tests share no state but the constant texts, so they can run in any
 * order. Line numbers in the expected results count from the top of each assembled text, so a line
 * added to a shared piece shifts them.
 */
#include "envelope/envelope_input.h"

#include <gtest/gtest.h>

#include <sstream>

namespace grelha {
namespace {

// The name T.ENV is no file on disk: the text comes from memory, and the name is there to head the
// messages.
EnvelopeInput read(const std::string& text) {
  std::istringstream in(text);
  return read_envelope_input(in, "T.ENV");
}

// An exception of another type is not caught here, so it fails the test instead of passing for a
// refusal.
std::string problem(const std::string& text) {
  try {
    read(text);
  } catch (const InputError& e) {
    return e.what();
  }
  // Cannot be taken for an expected message, since those all begin with T.ENV.
  return "(no error)";
}

constexpr const char* kVehicle = "VEHICLE V\nWHEEL 0 0 10\n";
constexpr const char* kLane = "LANE L START 0 0 DIRECTION 1 0 FROM 0 TO 10 STEP 1\n";

TEST(EnvelopeInput, ReadsTheSharingRule) {
  // A file that asks for no result is refused, so each text here ends with this envelope. PESO is
  // defined nowhere in the file and is still accepted at this stage, as it may be a load case of
  // the data file.
  const std::string e = "ENVELOPE E PESO\n";
  EXPECT_EQ(read(e).share.kind, ShareRule::Kind::kLever);
  EXPECT_EQ(read(e).share.chord, false);
  // Lower case, for both the keyword and the word after it.
  EXPECT_EQ(read("share nodes\n" + e).share.kind, ShareRule::Kind::kNodes);
  const ShareRule chord = read("SHARE LEVER CHORD 1 -0.5\n" + e).share;
  EXPECT_EQ(chord.kind, ShareRule::Kind::kLever);
  EXPECT_TRUE(chord.chord);
  // The chord's direction is kept as written. Brought to unit length, 1 -0.5 would give about
  // -0.447 here.
  EXPECT_EQ(chord.dy, -0.5);
}

TEST(EnvelopeInput, ReadsInfluenceRequests) {
  // An influence request counts as something to compute, so no ENVELOPE or COMBINATION line is
  // needed.
  const EnvelopeInput in = read(
      "LANE L START 0 0 DIRECTION 1 0 FROM 0 TO 10 STEP 1\n"
      "INFLUENCE MB BAR 12 STATION 5 QUANTITY m LANE L\n"
      "influence RA REACTION 3 FZ\n"
      "INFLUENCE W NODE 40 DZ\n");
  // An ASSERT, because the lines below index the vector and must not run if it is shorter.
  ASSERT_EQ(in.influences.size(), 3u);
  EXPECT_EQ(in.influences[0].kind, InfluenceRequest::Kind::kStation);
  EXPECT_EQ(in.influences[0].item, 12);
  EXPECT_EQ(in.influences[0].station, 5);
  // The quantity was given as a small m.
  EXPECT_EQ(in.influences[0].which, 1);  // the moment
  EXPECT_EQ(in.influences[0].lane_index, 0u);
  EXPECT_EQ(in.influences[1].kind, InfluenceRequest::Kind::kReaction);
  // The same number as the moment above with another meaning: quantities count from 0, directions
  // from 1, so `which` can be read only together with `kind`.
  EXPECT_EQ(in.influences[1].which, 1);  // Z
  // With no lane named, lane_index keeps its default 0, which is also the index of a real lane.
  // Code must test `lane` for empty before it uses the index.
  EXPECT_TRUE(in.influences[1].lane.empty());
  EXPECT_EQ(in.influences[2].kind, InfluenceRequest::Kind::kDisplacement);
  EXPECT_EQ(in.influences[2].item, 40);
}

TEST(EnvelopeInput, ReadsEveryKindOfLine) {
  // Mixes what the reader must put up with: a carriage return before the line end, comments after
  // the data, tabs, a blank line, signs and exponents in numbers.
  const EnvelopeInput in = read(
      "# a comment\r\n"
      "vehicle TB45   # keywords in any case\n"
      "WHEEL -1.5 -1.0 75\n"
      "WHEEL\t1.5 1e0 +75\n"
      "UNIFORM 5 FROM -10 TO 10\n"
      "UNIFORM 2 FROM 12 TO 14   # a second one, a trailer's\n"
      "\n"
      "LANE C START 0 2.5 DIRECTION 3 4 FROM -1.5 TO 21.5 STEP 0.25\n"
      "MOVING TREM VEHICLE TB45 LANE C\n"
      "COMBINATION ELU 1.35 PESO + 1.5 TREM -0.5 TEMP - VENTO\n"
      "COMBINATION SO PESO\n"
      "ENVELOPE ENV ELU SO TREM\n");
  ASSERT_EQ(in.vehicles.size(), 1u);
  const Vehicle& v = in.vehicles[0];
  EXPECT_EQ(v.name, "TB45");
  EXPECT_EQ(v.line, 2);
  ASSERT_EQ(v.wheels.size(), 2u);
  // Written 1e0, after a tab.
  EXPECT_EQ(v.wheels[1].across, 1.0);
  EXPECT_EQ(v.wheels[1].load, 75.0);
  ASSERT_EQ(v.uniforms.size(), 2u);
  EXPECT_EQ(v.uniforms[0].from, -10.0);
  EXPECT_EQ(v.uniforms[1].load, 2.0);
  ASSERT_EQ(in.lanes.size(), 1u);
  // The direction 3 4 has length 5 and is stored as 3/5 and 4/5. The comparison allows for the
  // rounding of that division; numbers taken straight from the text are compared exactly.
  EXPECT_DOUBLE_EQ(in.lanes[0].dx, 0.6);
  EXPECT_DOUBLE_EQ(in.lanes[0].dy, 0.8);
  EXPECT_EQ(in.lanes[0].step, 0.25);
  ASSERT_EQ(in.moving_loads.size(), 1u);
  // The names TB45 and C have become indices into the two vectors.
  EXPECT_EQ(in.moving_loads[0].vehicle, 0u);
  EXPECT_EQ(in.moving_loads[0].lane, 0u);
  ASSERT_EQ(in.combinations.size(), 2u);
  const std::vector<CombinationTerm>& t = in.combinations[0].terms;
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].factor, 1.35);
  EXPECT_EQ(t[0].name, "PESO");
  EXPECT_EQ(t[1].factor, 1.5);
  // The minus of -0.5 does two jobs, parting this term from the one before and giving the factor
  // its sign.
  EXPECT_EQ(t[2].factor, -0.5);
  EXPECT_EQ(t[2].name, "TEMP");
  // A minus standing alone before a name means a factor of -1, as a name with nothing before it
  // means 1.
  EXPECT_EQ(t[3].factor, -1.0);
  EXPECT_EQ(in.combinations[1].terms[0].factor, 1.0);
  ASSERT_EQ(in.envelopes.size(), 1u);
  // The members keep the order of the line.
  EXPECT_EQ(in.envelopes[0].members, (std::vector<std::string>{"ELU", "SO", "TREM"}));
  EXPECT_EQ(in.envelopes[0].line, 12);
}

TEST(EnvelopeInput, OneLineNamesTheLineAndTheProblem) {
  const std::string v = kVehicle, l = kLane, e = "ENVELOPE E X\n";
  // Two lane cases look alike but test different limits. A step of 1e-6 over a length of 1 makes
  // about a million positions, past the 100000 allowed. From 1e17 over a length of 1000 a step of
  // 1 makes about 1001, which passes that limit; but doubles are 16 apart there, so adding 1 moves
  // nothing.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"WHEL 0 0 1\n" + e, "T.ENV, line 1: unknown keyword 'WHEL'"},
      {v + "WHEEL 0 x 10\n" + e,
       "T.ENV, line 3: WHEEL: the offset across the vehicle 'x' is not a number"},
      {v + "WHEEL 0 0\n" + e, "T.ENV, line 3: WHEEL: the wheel load is missing"},
      {v + "WHEEL 0 0 -75\n" + e, "T.ENV, line 3: WHEEL: the wheel load is its weight, downwards"},
      {v + "WHEEL 0 0 nan\n" + e, "T.ENV, line 3: WHEEL: the wheel load 'nan' is not a number"},
      {v + "WHEEL 0 0 5 6\n" + e, "T.ENV, line 3: WHEEL: unexpected '6' at the end of the line"},
      {"WHEEL 0 0 5\n" + e, "T.ENV, line 1: WHEEL: belongs under a VEHICLE line"},
      {v + l + "WHEEL 0 0 5\n" + e, "T.ENV, line 4: WHEEL: belongs under a VEHICLE line"},
      {"VEHICLE V\n" + l + e, "T.ENV, line 1: VEHICLE V: no WHEEL or UNIFORM line follows it"},
      {v + "UNIFORM 5 FROM 2 TO 1\n" + e, "T.ENV, line 3: UNIFORM: TO must lie beyond FROM"},
      {v + "UNIFORM 5 FROM 0 UNTIL 1\n" + e,
       "T.ENV, line 3: UNIFORM: 'TO' expected where 'UNTIL' stands"},
      {v + v + e, "T.ENV, line 3: VEHICLE: V is already defined on line 1"},
      {"LANE L START 0 0 DIRECTION 1 0 FROM 0 TO 10 STEP 0\n" + e,
       "T.ENV, line 1: LANE: the step must be greater than 0"},
      {"LANE L START 0 0 DIRECTION 0 0 FROM 0 TO 10 STEP 1\n" + e,
       "T.ENV, line 1: LANE: the direction 0 0 points nowhere"},
      {"LANE L START 0 0 DIRECTION 1 0 FROM 5 TO 1 STEP 1\n" + e,
       "T.ENV, line 1: LANE: TO must not come before FROM"},
      {"LANE L START 0 0 DIRECTION 1 0 FROM 0 TO 1 STEP 1e-6\n" + e,
       "T.ENV, line 1: LANE: more than 100000 positions"},
      {"LANE L START 0 0 DIRECTION 1 0 FROM 1e17 TO 1.00000000000001e17 STEP 1\n" + e,
       "T.ENV, line 1: LANE: the step is too small against FROM and TO"},
      {"LANE L START 0 0 DIRECTION 1 0 FROM 0 TO 1 STEP 1 WIDTH 0\n" + e,
       "T.ENV, line 1: LANE: the width must be greater than 0"},
      {"LANE L START 0 0 DIRECTION 1 0 FROM 0 TO 1 STEP 1 WIDTH 3 STEP -1\n" + e,
       "T.ENV, line 1: LANE: the step across must be greater than 0"},
      {"LANE L START 0 0 DIRECTION 1 0 FROM 0 TO 1 STEP 1 WIDTH 3 ACROSS 1\n" + e,
       "T.ENV, line 1: LANE: unexpected 'ACROSS' at the end of the line"},
      {"VEHICLE W\nWHEEL 0 -1 10\nWHEEL 0 1 10\n"
       "LANE N START 0 0 DIRECTION 1 0 FROM 0 TO 1 STEP 1 WIDTH 1.5\nMOVING M VEHICLE W LANE N\n" +
           e,
       "T.ENV, line 5: MOVING M: vehicle W is wider than lane N"},
      {"SHARE LEVER\nSHARE NODES\n" + e,
       "T.ENV, line 2: SHARE: the sharing is given already on line 1"},
      {"SHARE SOMEHOW\n" + e,
       "T.ENV, line 1: SHARE: LEVER or NODES expected where 'SOMEHOW' stands"},
      {"SHARE LEVER CHORD 0 0\n" + e, "T.ENV, line 1: SHARE: the chord 0 0 points nowhere"},
      {"LANE TOOLONGNAME START 0 0 DIRECTION 1 0 FROM 0 TO 1 STEP 1\n" + e,
       "T.ENV, line 1: LANE: the lane's name 'TOOLONGNAME' is not a name"},
      {v + l + "MOVING M VEHICLE W LANE L\n" + e, "T.ENV, line 4: MOVING M: no VEHICLE W"},
      {v + l + "MOVING M VEHICLE V LANE K\n" + e, "T.ENV, line 4: MOVING M: no LANE K"},
      {v + l + "MOVING M VEHICLE V LANE L\nCOMBINATION M PESO\n",
       "T.ENV, line 5: COMBINATION: the name M is already taken on line 4"},
      {"COMBINATION C 1.35 PESO 1.5 TREM\n",
       "T.ENV, line 1: COMBINATION: '+' or '-' expected between terms where '1.5' stands"},
      {"COMBINATION C 1.35 2 PESO\n", "T.ENV, line 1: COMBINATION: two factors in a row ('2')"},
      {"COMBINATION C PESO + PESO\n", "T.ENV, line 1: COMBINATION: PESO appears twice"},
      {"COMBINATION C 1.5\n", "T.ENV, line 1: COMBINATION: the name after the factor is missing"},
      {"COMBINATION C\n", "T.ENV, line 1: COMBINATION C: no term"},
      {"ENVELOPE E\n", "T.ENV, line 1: ENVELOPE E: no member"},
      {"ENVELOPE E/../X A\n",
       "T.ENV, line 1: ENVELOPE: the envelope's name 'E/../X' is not a name"},
      {"",
       "T.ENV: no MOVING, LOADMODEL, COMBINATION, ENVELOPE or INFLUENCE line: nothing to "
       "compute"},
      {"INFLUENCE I BAR 0 STATION 5 QUANTITY M\n",
       "T.ENV, line 1: INFLUENCE: the bar must be a whole number from 1 to 99999"},
      {"INFLUENCE I BAR 2 STATION 11 QUANTITY M\n",
       "T.ENV, line 1: INFLUENCE: the station is 0 to 10"},
      {"INFLUENCE I BAR 2 STATION 5 QUANTITY Q\n",
       "T.ENV, line 1: INFLUENCE: the quantity (V, M or T) 'Q' is none"},
      {"INFLUENCE I ROOF 2\n", "T.ENV, line 1: INFLUENCE: BAR, REACTION or NODE expected"},
      {"INFLUENCE I NODE 2 DZ LANE K\n", "T.ENV, line 1: INFLUENCE I: no LANE K"},
      // The words quoted are shown as they can be: a control byte as its
      // escape, the message one line.
      {"PROJE\x01<\n", "T.ENV, line 1: unknown keyword 'PROJE\\x01<'"},
      {"COMBINATION C PESO +\x1b[2J\n",
       "T.ENV, line 1: COMBINATION: '+' or '-' expected between terms where '+\\x1b[2J' stands"},
  };
  for (const auto& c : cases) {
    const std::string got = problem(c.text);
    // Just the beginning is compared, so a message may go on after the expected text. A message
    // shorter than expected still counts as different.
    EXPECT_EQ(got.compare(0, c.message.size(), c.message), 0) << c.text << "\ngot: " << got;
    // Looks at the whole message, including the part past the expected text, for a line break or a
    // raw control byte.
    EXPECT_EQ(got.find_first_of("\n\x01\x1b"), std::string::npos) << got;
  }
}

}  // namespace
}  // namespace grelha

/*
 * Evaluation of the knowledge base above, appended from Fuzzy.alg.
 *
 * The same 8-bit fixed-point inference as NEVRA's evaluator: every value is
 * mapped into a 0..255 image of its variable's range, each input membership
 * function is encoded as two points and two slopes in that image, rules are
 * combined with minimum and maximum, and each output is the weighted average
 * of its singleton positions, converted back to the output's units. Where
 * NEVRA rounds to single precision, so does this code (the casts to float);
 * everything else is whole numbers held in 16 bits.
 */

int fuzzy_scaled_outputs[FUZZY_MAX_OUTPUTS];

/* v reduced to the signed 16-bit range, as a 16-bit store keeps it. */
static long fuzzy_low16(long v)
{
  v %= 65536L;
  if (v < 0) v += 65536L;
  if (v >= 32768L) v -= 65536L;
  return v;
}

/* Truncation toward zero, kept to 16 bits. */
static long fuzzy_truncate16(double v)
{
  return fuzzy_low16((long)v);
}

static long fuzzy_round_half_away(float v)
{
  if (v < 0) return fuzzy_low16(-fuzzy_truncate16(-(double)v + 0.5));
  return fuzzy_truncate16((double)v + 0.5);
}

/* A quotient truncated toward zero, whatever the compiler's convention for
   negative operands. */
static long fuzzy_divide(long dividend, long divisor)
{
  long q = (dividend < 0 ? -dividend : dividend) / (divisor < 0 ? -divisor : divisor);
  return (dividend < 0) != (divisor < 0) ? -q : q;
}

/* A crisp value x of the range min..max in the 0..255 image. */
static long fuzzy_to_scaled(float x, float min, float max)
{
  double d = (double)max - (double)min;
  float factor;
  if (d == 0.0) d = 1.0;
  factor = (float)(255.0 / d);
  return fuzzy_round_half_away((float)(((double)x - (double)min) * (double)factor));
}

/* The crisp value of scaled value s in the range min..max. */
static float fuzzy_to_crisp(long s, float min, float max)
{
  float factor = (float)(((double)max - (double)min) / 255.0);
  float v = (float)((double)s * (double)factor + (double)min);
#if FUZZY_ROUND_OUTPUTS
  return (float)fuzzy_round_half_away(v);
#else
  return v;
#endif
}

/* The slope of an edge between two scaled positions: 0 for a vertical
   edge, else 255 / width, at most 255. */
static long fuzzy_edge_slope(float from, float to)
{
  float q;
  if (from == to) return 0;
  q = (float)(255.0 / ((double)to - (double)from));
  if (!(q < 255.0f)) q = 255.0f;
  return fuzzy_truncate16((double)q + 0.5);
}

/* point1, slope1, point2, slope2 of membership function m of input i. */
static void fuzzy_encode(int i, int m, long code[4])
{
  float min = Inputs[i].min;
  double d = (double)Inputs[i].max - (double)min;
  float factor = d == 0.0 ? 1.0f : (float)(255.0 / d);
  float p[4];
  int k;
  for (k = 0; k < 4; k++)
    p[k] = (float)(((double)inmem_points[i][m][k] - (double)min) * (double)factor);
  code[0] = fuzzy_truncate16((double)p[0] + 0.5);
  code[1] = fuzzy_edge_slope(p[0], p[1]);
  code[2] = fuzzy_truncate16((double)p[2] + 0.5);
  code[3] = fuzzy_edge_slope(p[2], p[3]);
}

/* The grade 0..255 of an encoded membership function at scaled value x. */
static long fuzzy_grade(const long code[4], long x)
{
  long grade;
  if (x > code[2]) {
    grade = code[3] == 0 ? 0 : 255 - (x - code[2]) * code[3];
    if (grade < 0) grade = 0;
  } else if (x < code[0]) {
    grade = 0;
  } else if (code[1] == 0) {
    grade = 255;
  } else {
    grade = (x - code[0]) * code[1];
    if (grade > 255) grade = 255;
  }
  return fuzzy_low16(grade);
}

/* Counts beyond an array's capacity are read as the capacity. */
static int fuzzy_in_use(int count, int capacity)
{
  return count < capacity ? count : capacity;
}

int fuzzy_evaluate(const float *inputs)
{
  long grades[FUZZY_MAX_INPUTS][FUZZY_MAX_MFS];
  long weights[FUZZY_MAX_OUTPUTS][FUZZY_MAX_MFS];
  long code[4];
  int i, m, o, r, j, missing = 0;

  for (i = 0; i < FUZZY_MAX_INPUTS; i++)
    for (m = 0; m < FUZZY_MAX_MFS; m++) grades[i][m] = 0;
  for (i = 0; i < fuzzy_in_use(num_inputs, FUZZY_MAX_INPUTS); i++) {
    float x = inputs[i];
    long scaled;
    if (x < Inputs[i].min) x = Inputs[i].min;
    if (x > Inputs[i].max) x = Inputs[i].max;
    scaled = fuzzy_to_scaled(x, Inputs[i].min, Inputs[i].max);
    for (m = 0; m < fuzzy_in_use(num_input_mfs[i], FUZZY_MAX_MFS); m++) {
      fuzzy_encode(i, m, code);
      grades[i][m] = fuzzy_grade(code, scaled);
    }
  }

  for (o = 0; o < FUZZY_MAX_OUTPUTS; o++)
    for (m = 0; m < FUZZY_MAX_MFS; m++) weights[o][m] = 0;
  for (r = 0; r < num_rules; r++) {
    long strength = 255;
    for (j = 0; j < fuzzy_in_use(num_rule_ants[r], FUZZY_MAX_TERMS); j++) {
      int a = Rules[r].ants[j];
      long g = grades[a & 7][(a & 0x38) >> 3];
      if (g <= strength) strength = g;
    }
    for (j = 0; j < fuzzy_in_use(num_rule_cons[r], FUZZY_MAX_TERMS); j++) {
      int c = Rules[r].cons[j];
      long *w = &weights[c & 3][(c & 0x38) >> 3];
      if (strength > *w) *w = strength;
    }
  }

  for (o = 0; o < fuzzy_in_use(num_outputs, FUZZY_MAX_OUTPUTS); o++) {
    long weight_sum = 0, weighted_sum = 0, scaled = FUZZY_NO_OUTPUT;
    for (m = 0; m < FUZZY_MAX_MFS; m++) {
      /* A slot past the output's count has no position of its own: 0. */
      long position = m < num_output_mfs[o]
          ? fuzzy_to_scaled(outmem_points[o][m][0], Outputs[o].min, Outputs[o].max) : 0;
      weight_sum += weights[o][m];
      weighted_sum += weights[o][m] * position;
    }
    if (weight_sum > 0) scaled = fuzzy_low16(fuzzy_divide(weighted_sum, weight_sum));
    else missing++;
    fuzzy_scaled_outputs[o] = (int)scaled;
    crisp_outputs[o] = fuzzy_to_crisp(scaled, Outputs[o].min, Outputs[o].max);
  }
  return missing;
}

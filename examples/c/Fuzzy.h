/*
 * Fuzzy.h: the records of a knowledge base that NEVRA generates as Fuzzy.c,
 * and the evaluation function that Fuzzy.alg appends to the generated data.
 * ANSI C (C89).
 */
#ifndef FUZZY_H
#define FUZZY_H

#define FUZZY_MAX_INPUTS 8
#define FUZZY_MAX_OUTPUTS 4
#define FUZZY_MAX_MFS 8   /* membership functions per variable */
#define FUZZY_MAX_TERMS 8 /* antecedents, and consequents, per rule */

/* fuzzy_scaled_outputs[o] of an output on which no rule carried weight. */
#define FUZZY_NO_OUTPUT 1000

/*
 * 1: each crisp output is rounded half away from zero to a whole unit, as
 * NEVRA rounds its stored values; with SCALE 1 the results are then exactly
 * those of NEVRA's evaluator. 0: the outputs keep their fraction, which suits
 * a knowledge base generated with another SCALE (its data is in units of
 * 1/SCALE of the stored values). Define it before including this header, or
 * on the compiler's command line.
 */
#ifndef FUZZY_ROUND_OUTPUTS
#define FUZZY_ROUND_OUTPUTS 1
#endif

/* A variable's range, in the units of the generated data. */
struct In {
  float min;
  float max;
};

struct Out {
  float min;
  float max;
};

/*
 * One rule: IF every antecedent THEN every consequent. Each code is
 * variable + 8 * membership function, plus 128 (0x80) in a consequent; only
 * the first num_rule_ants[r] and num_rule_cons[r] codes count.
 */
struct Rule {
  int ants[FUZZY_MAX_TERMS];
  int cons[FUZZY_MAX_TERMS];
};

/* Defined by the generated data. */
extern int num_inputs;
extern int num_outputs;
extern float crisp_outputs[];

/* Defined by Fuzzy.alg: each output's defuzzified value in 0..255, or
   FUZZY_NO_OUTPUT, after the last fuzzy_evaluate. */
extern int fuzzy_scaled_outputs[FUZZY_MAX_OUTPUTS];

/*
 * Evaluates the knowledge base for one set of crisp inputs, one value per
 * input in input order, each clamped into its input's range. Stores each
 * output's crisp value in crisp_outputs[] and its scaled value in
 * fuzzy_scaled_outputs[]. Returns the number of outputs on which no rule
 * carried weight: their scaled value is FUZZY_NO_OUTPUT and their crisp
 * value lies beyond the output's range, as in NEVRA's evaluator.
 */
int fuzzy_evaluate(const float *inputs);

#endif /* FUZZY_H */

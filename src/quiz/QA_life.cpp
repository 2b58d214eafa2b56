/*
 * Hands the "life" key and its built-in records to QuestionBank.
 */
#include "quiz/QA_life.h"

#include "quiz/BankRecords.h"

namespace pq {

QA_life::QA_life() : QuestionBank("life", bankrecords::life) {}

}  // namespace pq

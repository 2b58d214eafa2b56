/*
 * Hands the "food" key and its built-in records to QuestionBank.
 */
#include "quiz/QA_food.h"

#include "quiz/BankRecords.h"

namespace pq {

QA_food::QA_food() : QuestionBank("food", bankrecords::food) {}

}  // namespace pq

/*
 * Hands the "Tavimo" key and its built-in records to QuestionBank.
 */
#include "quiz/QA_Tavimo.h"

#include "quiz/BankRecords.h"

namespace pq {

QA_Tavimo::QA_Tavimo() : QuestionBank("Tavimo", bankrecords::Tavimo) {}

}  // namespace pq

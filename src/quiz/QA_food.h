#pragma once
#include "quiz/QuestionBank.h"
namespace pq { class QA_food : public QuestionBank {}; }

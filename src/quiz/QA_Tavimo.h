#pragma once
#include "quiz/QuestionBank.h"
namespace pq { class QA_Tavimo : public QuestionBank {}; }

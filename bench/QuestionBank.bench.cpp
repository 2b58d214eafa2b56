// Building a bank (registering views into the built-in texts) against copying that bank's text once.

#include <benchmark/benchmark.h>

#include <string>

#include "quiz/QA_Tavimo.h"
#include "quiz/QA_food.h"
#include "quiz/QA_life.h"

namespace {

template <typename Bank>
void BM_BuildBank(benchmark::State& state) {
  // Construction and destruction of the bank both fall inside the timed loop, since each iteration
  // makes its own.
  for (auto _ : state) {
    Bank bank;
    benchmark::DoNotOptimize(bank);
    benchmark::DoNotOptimize(bank.getTotalNum());
  }
}

template <typename Bank>
void BM_CopyBankText(benchmark::State& state) {
  // The bank is built and its text measured before timing starts. Reserving that total lets the
  // appends run without regrowing the string, so an iteration costs one allocation plus the
  // copying.
  const Bank bank;
  std::size_t bytes = 0;
  for (int i = 0; i < bank.getTotalNum(); ++i) bytes += bank.getQuestion(i)->size();
  for (auto _ : state) {
    std::string text;
    text.reserve(bytes);
    for (int i = 0; i < bank.getTotalNum(); ++i) text += *bank.getQuestion(i);
    benchmark::DoNotOptimize(text.data());
  }
  // Bytes per pass times passes, from which the library reports a throughput.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

BENCHMARK_TEMPLATE(BM_BuildBank, pq::QA_food);
BENCHMARK_TEMPLATE(BM_BuildBank, pq::QA_Tavimo);
BENCHMARK_TEMPLATE(BM_BuildBank, pq::QA_life);
BENCHMARK_TEMPLATE(BM_CopyBankText, pq::QA_food);
BENCHMARK_TEMPLATE(BM_CopyBankText, pq::QA_Tavimo);
BENCHMARK_TEMPLATE(BM_CopyBankText, pq::QA_life);

}  // namespace

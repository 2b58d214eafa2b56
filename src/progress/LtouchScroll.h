#pragma once
namespace pq { class LtouchScroll {}; }

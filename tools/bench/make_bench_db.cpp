// quelmora-make-bench-db DATA_DIR
//
// Writes DATA_DIR/quelmora.db shaped like ten years of daily use (the same rows as the
// in-process benchmarks, with their few long Markdown descriptions; the last day is
// today) for the benchmarks and end-to-end tests of the real window. An existing database
// is never touched.

#include <filesystem>
#include <iostream>
#include <system_error>

#include "bench_data.h"

int main(int argc, char** argv) {
  using namespace quelmora;
  if (argc != 2) {
    std::cerr << "usage: quelmora-make-bench-db DATA_DIR\n";
    return 2;
  }
  const std::filesystem::path data_dir = argv[1];
  const std::filesystem::path file = data_dir / "quelmora.db";

  std::error_code ec;
  if (std::filesystem::exists(file, ec) || ec) {
    std::cerr << file.string() << " already exists; choose an empty folder\n";
    return 2;
  }
  std::filesystem::create_directories(data_dir / "attachments", ec);
  if (ec) {
    std::cerr << "cannot create " << (data_dir / "attachments").string() << ": " << ec.message() << "\n";
    return 2;
  }
  auto conn = open_database(file);
  if (!conn) {
    std::cerr << "cannot open the database: " << db_error_text(std::move(conn).error()) << "\n";
    return 2;
  }

  const bench::BenchDatabaseShape shape;
  if (auto filled = bench::fill_bench_database(*conn, shape); !filled) {
    std::cerr << "cannot write the rows: " << db_error_text(std::move(filled).error()) << "\n";
    return 1;
  }
  std::cout << "wrote " << file.string() << ": " << shape.days << " days from " << bench::bench_date(0) << " to "
            << bench::bench_date(shape.days - 1) << ", " << shape.cards << " cards, " << shape.notes << " notes; long descriptions:";
  for (const auto& row : bench::kLargeDescriptions) {
    std::cout << " " << row.table << " " << row.id << " (" << row.bytes << " bytes)";
  }
  std::cout << "\n";
  return 0;
}

vardoke_add_fuzzer(parse_mat SOURCES parse_mat_fuzz.cpp DEPS vardoke_formats)

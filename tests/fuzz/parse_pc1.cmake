vardoke_add_fuzzer(parse_pc1 SOURCES parse_pc1_fuzz.cpp DEPS vardoke_formats)

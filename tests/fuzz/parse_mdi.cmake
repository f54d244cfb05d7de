vardoke_add_fuzzer(parse_mdi SOURCES parse_mdi_fuzz.cpp DEPS vardoke_music)

vardoke_add_fuzzer(parse_dur SOURCES parse_dur_fuzz.cpp DEPS vardoke_formats)

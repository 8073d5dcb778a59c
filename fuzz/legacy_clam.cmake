# Seeds: the clam target's hand-made clam files, which the legacy reader takes as legacy clams.
file(GLOB legacy_clam_seeds ${CMAKE_CURRENT_SOURCE_DIR}/seeds/clam/*)
file(COPY ${legacy_clam_seeds} DESTINATION ${seed_dir})

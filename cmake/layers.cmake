# The show's layers, lowest first, and the layers each one may include; then the tools' folders,
# which stand above the whole show. CONVENTIONS.md says why; cmake/check_layers.cmake holds the
# sources to this table.
set(TROV_LAYERS platform audio assets render scenes show setup app)

set(TROV_LAYER_platform_USES "")
set(TROV_LAYER_audio_USES platform)
set(TROV_LAYER_assets_USES audio platform)
set(TROV_LAYER_render_USES assets)
set(TROV_LAYER_scenes_USES render assets audio)
set(TROV_LAYER_show_USES scenes render assets audio platform)
set(TROV_LAYER_setup_USES show assets platform)
set(TROV_LAYER_app_USES setup show platform)

# Every folder of tools/ has a row. The generators draw on tools/shapes and tools/common and read
# files with the platform's pure helpers; the capture tool drives the show itself.
# The web page's program stands above them all: it draws single moments as the capture tool does.
set(TROV_TOOL_LAYERS tools/common tools/shapes tools/music tools/pictures tools/strokes tools/capture web)

set(TROV_LAYER_tools/common_USES "")
set(TROV_LAYER_tools/shapes_USES tools/common)
set(TROV_LAYER_tools/music_USES tools/common platform)
set(TROV_LAYER_tools/pictures_USES tools/shapes tools/common platform)
set(TROV_LAYER_tools/strokes_USES tools/shapes tools/common platform)
set(TROV_LAYER_tools/capture_USES tools/common show scenes render assets audio platform)
set(TROV_LAYER_web_USES tools/capture show render audio platform)

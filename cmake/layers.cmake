# The show's layers, lowest first, and the layers each one may include. CONVENTIONS.md says why;
# cmake/check_layers.cmake holds the sources to this table.
set(TROV_LAYERS platform audio assets render scenes show setup app)

set(TROV_LAYER_platform_USES "")
set(TROV_LAYER_audio_USES platform)
set(TROV_LAYER_assets_USES audio platform)
set(TROV_LAYER_render_USES assets)
set(TROV_LAYER_scenes_USES render assets audio)
set(TROV_LAYER_show_USES scenes render assets audio platform)
set(TROV_LAYER_setup_USES show assets platform)
set(TROV_LAYER_app_USES setup show platform)

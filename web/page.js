"use strict";
// The page of The Trov: the setup dialog as a form, the canvas the show draws on, and what goes
// wrong said in the page. The program (trov.js, trov.wasm) and its resources (trov.data, loaded
// with progress) come while the form is shown; "Demo!" is the click that lets the page play sound
// and go full screen, and starts the program, which the page then calls once a frame:
//
//   _TrovWebStart(width, height, fullscreen)  -> 1 when started
//   _TrovWebFrame(nowMs)                      -> 1 loading, 2 showing, 0 once the show has ended
//   _TrovWebKey(virtualKeyCode, down)
//   _TrovWebStop()                            the page ends it (full screen left)
//   _TrovWebClock()                           the show's clock, ms
//
// With ?at=MS (and &size=WIDTHxHEIGHT, 800x600 by default) the page draws that one moment of the
// show instead, the same on every run, as trov-capture --at does on the desktop:
//
//   _TrovWebDrawMoment(width, height, atMs)   -> 1 when started; frames then until it is drawn
//
// document.body.dataset.state says where the page is: loading, ready, running, left, drawn or
// error; while running, dataset.turn says whether the show is loading or showing.
(() => {
  const SIZES = [[640, 480], [800, 600], [1024, 768], [1152, 864], [1280, 960], [1600, 1200]];
  const $ = (id) => document.getElementById(id);
  const form = $("setup"), resolution = $("resolution"), windowed = $("windowed"), demo = $("demo");
  const status = $("status"), progress = $("progress"), canvas = $("canvas"), farewell = $("farewell");

  const setState = (state) => { document.body.dataset.state = state; };

  function showError(text) {
    const box = $("error");
    box.textContent = box.hidden ? text : `${box.textContent}\n${text}`;
    box.hidden = false;
    demo.disabled = true;
    setState("error");
    console.error(text);
  }
  window.addEventListener("error", (event) => showError(String(event.message || event.error)));
  window.addEventListener("unhandledrejection", (event) => showError(String(event.reason)));

  // The sizes the canvas can have; the largest that fits in the window is chosen first.
  for (const [width, height] of SIZES) resolution.add(new Option(`${width} x ${height}`, `${width}x${height}`));
  const fitting = SIZES.filter(([w, h]) => w <= window.innerWidth && h <= window.innerHeight);
  resolution.value = (fitting.length ? fitting[fitting.length - 1] : SIZES[0]).join("x");

  // The resources: one file, read as it arrives so the bar can follow it.
  async function loadData() {
    const failed = (why) => new Error(`The show's resources, trov.data, could not be loaded: ${why}`);
    const response = await fetch("trov.data").catch((error) => { throw failed(error.message); });
    if (!response.ok) throw failed(`${response.status} ${response.statusText}`);
    const total = Number(response.headers.get("Content-Length")) || 0;
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      if (total) progress.value = received / total;
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  let program = null;
  let running = false;
  let audio = null;

  const programReady = createTrovModule({
    print: (text) => console.log(text),
    // The program's standard error carries notes as well as errors; an error reaches the page as such.
    printErr: (text) => console.warn(text),
    trovError: (text) => showError(text),
    onAbort: (what) => showError(`The program stopped: ${what}`),
  });

  Promise.all([programReady, loadData()]).then(([module, data]) => {
    const at = module._malloc(data.length);
    module.HEAPU8.set(data, at);
    if (!module._AdoptWebResources(at, data.length)) throw new Error("trov.data belongs to another build of the show");
    program = module;
    window.trovProgram = module;  // for a look from the console, and for the browser tests
    progress.value = 1;
    progress.hidden = true;
    status.textContent = "";
    demo.disabled = false;
    setState("ready");
    if (moment.has("at")) drawMoment(Number(moment.get("at")), moment.get("size") || "800x600");
  }).catch((error) => showError(String(error)));

  // One moment, drawn over as many frames as stepping the show there takes; it then stays.
  const moment = new URLSearchParams(location.search);
  function drawMoment(at, size) {
    const [width, height] = size.split("x").map(Number);
    form.hidden = true;
    canvas.hidden = false;
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    setState("running");
    if (!program._TrovWebDrawMoment(width, height, at)) return;
    const step = () => {
      if (program._TrovWebFrame(performance.now())) requestAnimationFrame(step);
      else if (document.body.dataset.state !== "error") setState("drawn");
    };
    requestAnimationFrame(step);
  }

  // Made within the click: a browser lets sound start only from a user's gesture. No context, or
  // one that does not start running within a second, is no sound (the program plays silently).
  function openAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return Promise.resolve(null);
    let context;
    try {
      context = new Context({ sampleRate: 44100 });
    } catch (error) {
      console.warn(`No sound: ${error}`);
      return Promise.resolve(null);
    }
    const started = context.resume().then(() => context, () => null);
    const late = new Promise((resolve) => setTimeout(() => resolve(null), 1000));
    return Promise.race([started, late]).then((result) => {
      if (result && context.state === "running") return context;
      context.close();
      return null;
    });
  }

  function end() {
    running = false;
    delete document.body.dataset.turn;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    if (audio) audio.close();
    audio = null;
    canvas.hidden = true;
    form.hidden = false;
    demo.focus();
    setState("ready");
  }

  function frame(now) {
    if (!running) return;
    let goOn = 0;
    try {
      goOn = program._TrovWebFrame(now);
    } catch (error) {
      running = false;
      showError(`The program failed: ${error}`);
      return;
    }
    if (goOn) {
      document.body.dataset.turn = goOn === 1 ? "loading" : "show";
      requestAnimationFrame(frame);
    } else {
      end();
    }
  }

  form.addEventListener("submit", (event) => {
    event.preventDefault();
    if (!program || running) return;
    const [width, height] = resolution.value.split("x").map(Number);
    const fullscreen = !windowed.checked;
    form.hidden = true;
    canvas.hidden = false;
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    if (fullscreen) {
      canvas.requestFullscreen().catch((error) => console.warn(`Full screen failed, the show runs in the page: ${error}`));
    }
    running = true;
    setState("running");
    openAudio().then((context) => {
      audio = context;
      program.trovAudioContext = context;
      if (!program._TrovWebStart(width, height, fullscreen ? 1 : 0)) {
        end();
        return;
      }
      canvas.focus();
      requestAnimationFrame(frame);
    });
  });

  function die() {
    form.hidden = true;
    farewell.hidden = false;
    setState("left");
  }
  $("die").addEventListener("click", die);

  // As in the desktop dialog: Enter is "Demo!" (but on "Die"), Escape is "Die".
  form.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && event.target.id !== "die") {
      event.preventDefault();
      if (!demo.disabled) form.requestSubmit(demo);
    } else if (event.key === "Escape") {
      die();
    }
  });

  // Leaving full screen (the browser does on Escape, and keeps that key) ends the show as Escape does.
  document.addEventListener("fullscreenchange", () => {
    if (!document.fullscreenElement && running && program) program._TrovWebStop();
  });

  for (const type of ["keydown", "keyup"]) {
    window.addEventListener(type, (event) => {
      if (!running || !program) return;
      program._TrovWebKey(event.keyCode, type === "keydown" ? 1 : 0);
      if (event.keyCode === 27) event.preventDefault();
    });
  }
})();

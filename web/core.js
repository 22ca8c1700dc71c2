// Loads the calendar's core, the WebAssembly beside this script, and gives its functions and
// its memory as an object of the page's own (web/binding.cpp says what each function answers).
// The core asks nothing of the page but a way to stop, which ends the call that stopped it, and
// to be told that its memory grew, which the page needs not: it looks at the memory anew each time.
export default async function loadCalendar() {
  const imports = {
    wasi_snapshot_preview1: {
      proc_exit: (status) => {
        throw new WebAssembly.RuntimeError(`the calendar's core stopped (${status})`);
      },
    },
    env: { emscripten_notify_memory_growth() {} },
  };
  const address = new URL('core.wasm', import.meta.url);
  // A host that sends WebAssembly under another type lets it be compiled only once it is whole.
  const { instance } = await WebAssembly.instantiateStreaming(fetch(address), imports).catch(() =>
    fetch(address).then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.instantiate(bytes, imports)));
  instance.exports._initialize();
  return { ...instance.exports };
}

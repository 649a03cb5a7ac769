// The page around the game: the loading bar, the notices in the player's language, and the checks
// that come before the game can start. The game reaches it through Module.grovePage.
(function () {
  "use strict";

  // What the page says before the game's own texts are loaded, or where the game cannot run.
  var texts = {
    en: { loading: "Loading…", reload: "Reload",
          webgl: "This browser cannot show Grove: it needs WebGL 2. Please try a recent Chrome, Firefox, Safari or Edge.",
          stopped: "Grove stopped because of an error. Reload the page to play again.",
          tab: "Grove is already open in another tab. Play there, or close it and reload this page.",
          lost: "The graphics were interrupted. Grove is waiting for them to come back…",
          refused: "Grove cannot start with the options in this address:",
          update: "A new version of Grove is ready: it starts the next time you open the game." },
    tr: { loading: "Yükleniyor…", reload: "Yenile",
          webgl: "Bu tarayıcı Grove'u gösteremiyor: WebGL 2 gerekiyor. Lütfen güncel bir Chrome, Firefox, Safari veya Edge deneyin.",
          stopped: "Grove bir hata nedeniyle durdu. Yeniden oynamak için sayfayı yenileyin.",
          tab: "Grove başka bir sekmede zaten açık. Orada oynayın ya da o sekmeyi kapatıp bu sayfayı yenileyin.",
          lost: "Görüntü kesildi. Grove geri gelmesini bekliyor…",
          refused: "Grove bu adresteki seçeneklerle başlatılamıyor:",
          update: "Grove'un yeni sürümü hazır: oyunu bir sonraki açışınızda başlayacak." },
    de: { loading: "Wird geladen…", reload: "Neu laden",
          webgl: "Dieser Browser kann Grove nicht anzeigen: Es braucht WebGL 2. Bitte versuche einen aktuellen Chrome, Firefox, Safari oder Edge.",
          stopped: "Grove wurde wegen eines Fehlers beendet. Lade die Seite neu, um weiterzuspielen.",
          tab: "Grove ist bereits in einem anderen Tab geöffnet. Spiel dort weiter oder schließe ihn und lade diese Seite neu.",
          lost: "Die Grafik wurde unterbrochen. Grove wartet, bis sie zurückkommt…",
          refused: "Grove kann mit den Optionen in dieser Adresse nicht starten:",
          update: "Eine neue Version von Grove ist bereit und startet, wenn du das Spiel das nächste Mal öffnest." },
    fr: { loading: "Chargement…", reload: "Recharger",
          webgl: "Ce navigateur ne peut pas afficher Grove : il faut WebGL 2. Essayez une version récente de Chrome, Firefox, Safari ou Edge.",
          stopped: "Grove s'est arrêté à cause d'une erreur. Rechargez la page pour rejouer.",
          tab: "Grove est déjà ouvert dans un autre onglet. Jouez-y, ou fermez-le et rechargez cette page.",
          lost: "L'affichage a été interrompu. Grove attend son retour…",
          refused: "Grove ne peut pas démarrer avec les options de cette adresse :",
          update: "Une nouvelle version de Grove est prête : elle démarrera la prochaine fois que vous ouvrirez le jeu." },
    es: { loading: "Cargando…", reload: "Recargar",
          webgl: "Este navegador no puede mostrar Grove: necesita WebGL 2. Prueba una versión reciente de Chrome, Firefox, Safari o Edge.",
          stopped: "Grove se ha detenido por un error. Recarga la página para volver a jugar.",
          tab: "Grove ya está abierto en otra pestaña. Juega allí, o ciérrala y recarga esta página.",
          lost: "Los gráficos se han interrumpido. Grove espera a que vuelvan…",
          refused: "Grove no puede iniciarse con las opciones de esta dirección:",
          update: "Hay una nueva versión de Grove lista: se iniciará la próxima vez que abras el juego." },
    it: { loading: "Caricamento…", reload: "Ricarica",
          webgl: "Questo browser non può mostrare Grove: serve WebGL 2. Prova una versione recente di Chrome, Firefox, Safari o Edge.",
          stopped: "Grove si è fermato a causa di un errore. Ricarica la pagina per giocare di nuovo.",
          tab: "Grove è già aperto in un'altra scheda. Gioca lì, oppure chiudila e ricarica questa pagina.",
          lost: "La grafica si è interrotta. Grove aspetta che torni…",
          refused: "Grove non può avviarsi con le opzioni di questo indirizzo:",
          update: "È pronta una nuova versione di Grove: partirà la prossima volta che apri il gioco." },
    nl: { loading: "Laden…", reload: "Opnieuw laden",
          webgl: "Deze browser kan Grove niet tonen: er is WebGL 2 nodig. Probeer een recente versie van Chrome, Firefox, Safari of Edge.",
          stopped: "Grove is gestopt door een fout. Laad de pagina opnieuw om weer te spelen.",
          tab: "Grove is al geopend in een ander tabblad. Speel daar verder, of sluit het en laad deze pagina opnieuw.",
          lost: "De weergave is onderbroken. Grove wacht tot die terugkomt…",
          refused: "Grove kan niet starten met de opties in dit adres:",
          update: "Er staat een nieuwe versie van Grove klaar: die start de volgende keer dat je het spel opent." },
    pl: { loading: "Wczytywanie…", reload: "Odśwież",
          webgl: "Ta przeglądarka nie może wyświetlić gry Grove: potrzebny jest WebGL 2. Spróbuj aktualnej wersji Chrome, Firefoksa, Safari lub Edge.",
          stopped: "Gra Grove zatrzymała się z powodu błędu. Odśwież stronę, aby zagrać ponownie.",
          tab: "Gra Grove jest już otwarta w innej karcie. Graj tam albo zamknij ją i odśwież tę stronę.",
          lost: "Wyświetlanie zostało przerwane. Gra czeka na jego powrót…",
          refused: "Gra Grove nie może się uruchomić z opcjami podanymi w tym adresie:",
          update: "Nowa wersja gry Grove jest gotowa: uruchomi się przy następnym otwarciu gry." }
  };

  // ?lang=xx first, as the game reads it: a language code the page lacks is English, as in the game.
  // A value that is no code at all is refused by the game, and the refusal speaks the browser's.
  function language(withAddress) {
    var wanted = [];
    var fromAddress = withAddress ? new URLSearchParams(window.location.search).get("lang") : null;
    if (fromAddress) {
      var asked = String(fromAddress).toLowerCase().split(/[-_.@]/)[0];
      if (texts[asked]) return asked;
      if (/^[a-z]{2,3}$/.test(asked)) return "en";
    }
    var browser = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    for (var i = 0; i < browser.length; ++i) wanted.push(browser[i]);
    for (var j = 0; j < wanted.length; ++j) {
      var code = String(wanted[j]).toLowerCase().split(/[-_.]/)[0];
      if (texts[code]) return code;
    }
    return "en";
  }

  var say;
  function speak(lang) {
    say = texts[lang];
    document.documentElement.lang = lang;
  }
  speak(language(true));

  var loading = document.getElementById("loading");
  var fill = document.getElementById("bar-fill");
  var percent = document.getElementById("loading-percent");
  var notice = document.getElementById("notice");
  var noticeText = document.getElementById("notice-text");
  var noticeDetail = document.getElementById("notice-detail");
  var reload = document.getElementById("notice-reload");
  var update = document.getElementById("update");
  document.getElementById("loading-text").textContent = say.loading;
  reload.textContent = say.reload;
  reload.addEventListener("click", function () { window.location.reload(); });

  // The order of the game's WebNotice.
  var notices = ["stopped", "tab", "lost"];
  // A notice that ends the game stays: a later one of less weight does not replace it.
  var final = false;

  function show(key, withReload) {
    if (final) return;
    final = key !== "lost";
    loading.hidden = true;
    noticeText.textContent = say[key];
    reload.hidden = !withReload;
    notice.hidden = false;
  }

  function setProgress(fraction) {
    var shown = Math.max(0, Math.min(100, Math.floor(fraction * 100)));
    fill.style.width = shown + "%";
    percent.textContent = shown + "%";
  }

  // Stopped drawing: nothing behind the notice moves again, so the page must say so.
  function stopped() { show("stopped", true); }

  function hasWebGl2() {
    try {
      return !!document.createElement("canvas").getContext("webgl2");
    } catch (e) {
      return false;
    }
  }

  // A page brought back from the back-forward cache holds a game that has quit: start it anew.
  window.addEventListener("pageshow", function (event) {
    if (event.persisted) window.location.reload();
  });
  // Safari's pinch gesture ignores touch-action on the page.
  document.addEventListener("gesturestart", function (event) { event.preventDefault(); });

  // The build this page belongs to (the build writes it into index.html): the game's files are asked
  // for with it, so that no cache can hand this page a file of another build.
  var buildTag = document.querySelector('meta[name="grove-build"]');
  var build = buildTag && /^[0-9a-f]+$/.test(buildTag.content) ? buildTag.content : "";
  function ofThisBuild(file) {
    return build ? file + "?v=" + build : file;
  }

  // Playing without the network: the service worker (sw.js) keeps the build. Browsers give workers
  // only to secure pages (https, or this machine's loopback).
  var workers = build !== "" && "serviceWorker" in navigator && window.isSecureContext;
  var updateTold = false;
  var UpdateShownMs = 10000;

  // A new build has installed and waits for the next start: said once, over the game, for a while.
  function tellUpdateReady() {
    if (updateTold) return;
    updateTold = true;
    update.textContent = say.update;
    update.hidden = false;
    setTimeout(function () { update.hidden = true; }, UpdateShownMs);
  }

  // Only a build that comes after the one playing is news: the first one installs for this page.
  // A new build takes over the worker at once, and this page goes on with its own build's files,
  // which the worker keeps; the next start plays the new one.
  function followUpdates(registration) {
    var container = navigator.serviceWorker;
    // `replacing`: an earlier build's worker controlled this page when this one was found.
    function follow(worker, replacing) {
      if (!worker || !replacing) return;
      var check = function () {
        if (worker.state === "installed" || worker.state === "activating" || worker.state === "activated") {
          tellUpdateReady();
        }
      };
      worker.addEventListener("statechange", check);
      check();
    }
    var controlled = container.controller !== null;
    follow(registration.waiting, controlled);
    follow(registration.installing, controlled);
    registration.addEventListener("updatefound", function () {
      var installing = registration.installing;
      follow(installing, container.controller !== null && container.controller !== installing);
    });
    // Looked for at every start and whenever the game comes back to the screen (an installed game
    // may stay open in the background for days), not only when the browser thinks of it; offline
    // it fails unseen.
    var lookForUpdate = function () { registration.update().catch(function () {}); };
    lookForUpdate();
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "visible") lookForUpdate();
    });
  }

  // Once the game runs, so that the worker's download does not slow the first one.
  function registerWorker() {
    if (!workers) return;
    navigator.serviceWorker.register("sw.js").then(followUpdates, function (error) {
      console.warn("grove: the game cannot be kept for offline play: " + error.message);
    });
  }

  // The QA hook is readable from the start; the game puts its own in place once it runs.
  var notLoaded = function () { throw new Error("grove: the game has not loaded yet"); };
  window.grove = { ready: false, dump: notLoaded, run: notLoaded };

  if (!hasWebGl2()) {
    show("webgl", false);
    return;
  }

  window.Module = {
    canvas: document.getElementById("canvas"),
    // grove.wasm and grove.data, of this page's build.
    locateFile: function (path, prefix) { return prefix + ofThisBuild(path); },
    // Emscripten's status lines: "Downloading data... (1234/3650000)" while the data file loads.
    setStatus: function (text) {
      var bytes = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (bytes && Number(bytes[2]) > 0) setProgress(Number(bytes[1]) / Number(bytes[2]));
      // Every file is in ("Running..."), also when the server gave no length to count by. Files
      // done earlier say nothing: one may be done while the data is still on its way.
      if (/^Running/.test(text || "")) setProgress(1);
    },
    onAbort: stopped,
    print: function (text) { console.log(text); },
    // The game's log lines begin with their level: each goes to the console at its own.
    printErr: function (text) {
      var level = /^(info|warning|error) /.exec(text);
      var write = !level ? console.warn : level[1] === "error" ? console.error : level[1] === "warning" ? console.warn : console.info;
      write.call(console, text);
    },
    grovePage: {
      gameStarted: function () {
        loading.hidden = true;
        registerWorker();
      },
      showNotice: function (index) {
        var key = notices[index] || "stopped";
        // A context that never comes back leaves the player the reload.
        show(key, true);
      },
      hideNotice: function () {
        if (!final) notice.hidden = true;
      },
      // The option's own words stay as the command line says them, below the page's.
      refuseAddress: function (reason, languageRefused) {
        if (languageRefused) speak(language(false));
        show("refused", false);
        noticeDetail.textContent = reason;
        noticeDetail.hidden = false;
      }
    }
  };
  // Only the game's own failures stop it: a script of the page's visitor (a rejected
  // grove.run typed into the console, an extension) leaves the game playing. Emscripten reports an
  // abort of the game through onAbort; an uncaught error thrown in the game's files lands here.
  window.addEventListener("error", function (event) {
    if (/\/(grove|page)\.js(\?|$)/.test(event.filename || "")) stopped();
  });

  var script = document.createElement("script");
  script.src = ofThisBuild("grove.js");
  script.async = true;
  script.onerror = stopped;
  document.body.appendChild(script);
})();

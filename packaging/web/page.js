// The page's side of the game in a browser tab: the content folder served beside the page
// and fetched file by file when the game first opens it, the save folder kept in the
// browser's storage (IndexedDB) and written through at each save.
(function () {
  'use strict';
  var gameFolder = '/game';
  // Each game served from a site keeps its saves apart: the database is named after the
  // folder of its page.
  var pageFolder = location.pathname.replace(/[^/]*$/, '');
  var saveMount = '/saves/' + encodeURIComponent(pageFolder);
  var EIO = 29; // emscripten's errno for an input or output error

  function makeFolders(path) {
    var at = '';
    path.split('/').forEach(function (part) {
      if (!part) return;
      at += '/' + part;
      try {
        FS.mkdir(at);
      } catch (e) {
        // there already
      }
    });
  }

  // Fetched when first opened, whole, before open() returns: the game reads files as a
  // program reads its disk, so the page waits for one file at a time as each act asks.
  function fetchBytes(url, range) {
    var request = new XMLHttpRequest();
    request.open('GET', url, false);
    if (range) request.setRequestHeader('Range', 'bytes=' + range[0] + '-' + (range[1] - 1));
    request.overrideMimeType('text/plain; charset=x-user-defined');
    request.send(null);
    if (request.status !== 200 && request.status !== 206) {
      console.error('karunera: cannot fetch ' + url + ': ' + request.status);
      throw new FS.ErrnoError(EIO);
    }
    var text = request.responseText;
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return { bytes: bytes, part: request.status === 206 };
  }

  function holdWhole(node, bytes) {
    node.contents = bytes;
    node.usedBytes = bytes.length;
    delete node.lazy;
  }

  function fetchNow(node) {
    if (node.lazy && !node.lazy.pieces) holdWhole(node, fetchBytes(node.lazy.url).bytes);
  }

  // A font is large and the game draws few of its characters at a time: it is read a piece
  // at a time, each piece fetched the first time a read reaches it (whole, from a server
  // that sends no pieces).
  var kPiece = 1 << 18;
  function readPieces(node, buffer, offset, length, position) {
    var lazy = node.lazy;
    var end = Math.min(lazy.size, position + length);
    for (var at = position; at < end && node.lazy; at = (Math.floor(at / kPiece) + 1) * kPiece) {
      var index = Math.floor(at / kPiece);
      if (lazy.pieces[index]) continue;
      var range = [index * kPiece, Math.min(lazy.size, (index + 1) * kPiece)];
      var got = fetchBytes(lazy.url, range);
      if (got.part) lazy.pieces[index] = got.bytes;
      else holdWhole(node, got.bytes);
    }
    if (!node.lazy) return -1;
    for (var from = position; from < end;) {
      var piece = lazy.pieces[Math.floor(from / kPiece)];
      var start = from % kPiece;
      var count = Math.min(end - from, piece.length - start);
      buffer.set(piece.subarray(start, start + count), offset + (from - position));
      from += count;
    }
    return Math.max(0, end - position);
  }

  function lazyFile(path, url, size) {
    var slash = path.lastIndexOf('/');
    var folder = gameFolder + (slash < 0 ? '' : '/' + path.slice(0, slash));
    makeFolders(folder);
    var node = FS.createFile(folder, path.slice(slash + 1), null, true, false);
    node.lazy = { url: url, size: size, pieces: /\.ttf$/i.test(path) ? [] : null };
    var nodeOps = node.node_ops;
    node.node_ops = Object.assign({}, nodeOps, {
      getattr: function (n) {
        var attributes = nodeOps.getattr(n);
        if (n.lazy) attributes.size = n.lazy.size;
        return attributes;
      },
    });
    var streamOps = node.stream_ops;
    node.stream_ops = Object.assign({}, streamOps, {
      open: function (stream) {
        fetchNow(stream.node);
      },
      read: function (stream, buffer, offset, length, position) {
        if (stream.node.lazy) {
          var read = readPieces(stream.node, buffer, offset, length, position);
          if (read >= 0) return read;
        }
        return streamOps.read(stream, buffer, offset, length, position);
      },
      llseek: function (stream, offset, whence) {
        var node = stream.node;
        if (node.lazy && whence === 2) return Math.max(0, node.lazy.size + offset);
        return streamOps.llseek(stream, offset, whence);
      },
    });
  }

  // The save folder's changes go to the browser's storage in one transaction, so a tab
  // closed meanwhile leaves the old files or the new ones, never a part. A refusal (the
  // storage full, or not allowed) is told to the game, which shows its failed-save notice;
  // what the storage held before stays as it was.
  var persisting = false;
  var persistAgain = false;
  var persisted = [];
  Module.persistSaves = function () {
    if (persisting) {
      persistAgain = true;
      return;
    }
    persisting = true;
    FS.syncfs(false, function (error) {
      persisting = false;
      if (error) {
        console.error('karunera: the browser did not keep the saves: ' + error);
        Module._karunera_storage_failed();
      }
      if (persistAgain) {
        persistAgain = false;
        Module.persistSaves();
        return;
      }
      var waiting = persisted;
      persisted = [];
      waiting.forEach(function (done) {
        done();
      });
    });
  };
  // Calls done once every save so far is in the browser's storage (or was refused).
  Module.whenSaved = function (done) {
    if (persisting) persisted.push(done);
    else done();
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    makeFolders(gameFolder);
    makeFolders(saveMount);
    FS.mount(IDBFS, {}, saveMount);
    // The game saves in its player's folder, as an installed copy does.
    ENV.XDG_DATA_HOME = saveMount;
    FS.writeFile(gameFolder + '/karunera.installed', 'saves go to the browser\'s storage\n');
    FS.chdir(gameFolder);
    addRunDependency('saves');
    FS.syncfs(true, function (error) {
      if (error) console.error('karunera: the saves cannot be read: ' + error);
      removeRunDependency('saves');
    });
    addRunDependency('content');
    fetch('files.json')
      .then(function (response) {
        if (!response.ok) throw new Error('files.json: ' + response.status);
        return response.json();
      })
      .then(function (files) {
        files.forEach(function (file) {
          lazyFile(file.path, file.url, file.size);
        });
        removeRunDependency('content');
      })
      .catch(function (error) {
        console.error('karunera: cannot list the content: ' + error);
      });
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (granted) {
        Module.storagePersisted = granted;
      });
    }
  });
})();

#!/usr/bin/env node
// A small static web server for the built site, on the loopback address only: what `./play --web`
// and the browser tests use. Compresses text and WebAssembly with gzip as web hosts do, answers
// byte ranges of files sent as they are, and revalidates by ETag or date.
//
// Whatever a request holds, the server answers it and goes on: an address with a NUL byte, a bad
// escape or a ".." segment (in any spelling) gets 400; a file that is not there, or a link that
// leads out of the site folder, gets 404.
//
// usage: node web/serve.js SITE_DIR [PORT] [--log]   (PORT 0 or absent: any free port)
// Prints "serving http://127.0.0.1:PORT/" once it listens; with --log, then one JSON line per
// answer: {"at": ms since start, "time": the clock's ms since 1970, "path", "status", "bytes": body
// bytes sent}.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.bin': 'application/octet-stream',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.ogg': 'audio/ogg',
  '.ttf': 'font/ttf',
  '.wav': 'audio/wav',
  '.txt': 'text/plain; charset=utf-8',
  '.tsv': 'text/tab-separated-values; charset=utf-8',
};
// Already compressed: sent as they are (and by ranges when asked).
const STORED = new Set(['.png', '.jpg', '.ogg', '.bin']);

/// The site-relative path a request's target names, or a status to refuse it with. Decoded once,
/// never twice: "%252e" stays the three characters "%2e".
function targetPath(target) {
  if (typeof target !== 'string' || !target.startsWith('/')) return { status: 400 };
  const raw = target.replace(/[?#].*$/s, '');
  if (raw.includes('\0')) return { status: 400 };
  let decoded;
  try {
    decoded = decodeURIComponent(raw);
  } catch (e) {
    return { status: 400 };  // a bad escape, or bytes that are not UTF-8 (an overlong ".", say)
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return { status: 400 };
  if (decoded.split('/').some((s) => s === '..' || s === '.')) return { status: 400 };
  return { rel: decoded };
}

/// A server for the site folder root. log: called with each answer's line (or nothing).
function createServer(root, log = null) {
  root = fs.realpathSync(path.resolve(root));
  const started = Date.now();
  const gzipCache = new Map();  // file -> { mtimeMs, body }

  function answer(req, res, status, headers = {}, body = null) {
    const bytes = body ? body.length : 0;
    if (body) headers['Content-Length'] = bytes;
    else if (status >= 400 && !headers['Content-Length']) headers['Content-Length'] = 0;
    res.writeHead(status, headers);
    res.end(req.method === 'HEAD' ? undefined : body || undefined);
    if (log) log({ at: Date.now() - started, time: Date.now(), path: req.url, status, bytes: req.method === 'HEAD' ? 0 : bytes });
  }

  function send(req, res, file, stat) {
    const ext = path.extname(file).toLowerCase();
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      // Revalidated each time: a rebuilt site is seen at once; the service worker keeps it offline.
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
      'Last-Modified': stat.mtime.toUTCString(),
      'ETag': etag,
    };
    const stored = STORED.has(ext);
    if (stored) headers['Accept-Ranges'] = 'bytes';
    const match = req.headers['if-none-match'];
    const since = Date.parse(req.headers['if-modified-since'] || '');
    if ((match && match.split(/\s*,\s*/).includes(etag)) ||
        (!match && !Number.isNaN(since) && Math.floor(stat.mtimeMs / 1000) * 1000 <= since)) {
      return answer(req, res, 304, headers);
    }
    const range = stored && /^bytes=(\d*)-(\d*)$/.exec(req.headers.range || '');
    if (range && (range[1] !== '' || range[2] !== '')) {
      // One range: "a-b", "a-" or the last "-n" bytes.
      let first = range[1] === '' ? Math.max(0, stat.size - Number(range[2])) : Number(range[1]);
      let last = range[1] === '' || range[2] === '' ? stat.size - 1 : Math.min(Number(range[2]), stat.size - 1);
      if (first > last || first >= stat.size) {
        return answer(req, res, 416, { ...headers, 'Content-Range': `bytes */${stat.size}` });
      }
      const body = Buffer.alloc(last - first + 1);
      const fd = fs.openSync(file, 'r');
      try {
        fs.readSync(fd, body, 0, body.length, first);
      } finally {
        fs.closeSync(fd);
      }
      return answer(req, res, 206, { ...headers, 'Content-Range': `bytes ${first}-${last}/${stat.size}` }, body);
    }
    const gzip = !stored && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    let body;
    if (gzip) {
      let hit = gzipCache.get(file);
      if (!hit || hit.mtimeMs !== stat.mtimeMs) {
        hit = { mtimeMs: stat.mtimeMs, body: zlib.gzipSync(fs.readFileSync(file), { level: 9 }) };
        gzipCache.set(file, hit);
      }
      body = hit.body;
      headers['Content-Encoding'] = 'gzip';
      headers['Vary'] = 'Accept-Encoding';
    } else {
      body = fs.readFileSync(file);
    }
    return answer(req, res, 200, headers, body);
  }

  // The file a site-relative path names, through any links, when it lies inside the site.
  function locate(rel, done) {
    fs.realpath(path.join(root, rel), (err, real) => {
      if (err || (real !== root && !real.startsWith(root + path.sep))) return done(null);
      fs.stat(real, (err2, stat) => {
        if (err2) return done(null);
        // "page.html/" names a folder, which a file is not.
        if (!stat.isDirectory()) return done(stat.isFile() && !rel.endsWith('/') ? { file: real, stat } : null);
        // A folder's page, which must lie inside the site as well.
        locate(path.join(path.relative(root, real), 'index.html'), done);
      });
    });
  }

  const server = http.createServer((req, res) => {
    res.on('error', () => {});  // a client gone mid-answer
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') return answer(req, res, 405, { Allow: 'GET, HEAD' });
      const target = targetPath(req.url);
      if (target.status) return answer(req, res, target.status);
      locate(target.rel, (found) => {
        try {
          if (!found) return answer(req, res, 404, { 'Content-Type': 'text/plain' }, Buffer.from('not found\n'));
          send(req, res, found.file, found.stat);
        } catch (e) {
          if (!res.headersSent) answer(req, res, 500);
          else res.destroy();
        }
      });
    } catch (e) {
      if (!res.headersSent) answer(req, res, 500);
      else res.destroy();
    }
  });
  // A request that is not HTTP at all: answered and closed, never thrown.
  server.on('clientError', (err, socket) => {
    if (socket.writable && !socket.destroyed) socket.end('HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n');
    else socket.destroy();
  });
  return server;
}

module.exports = { createServer, targetPath };

if (require.main === module) {
  const args = process.argv.slice(2);
  const logging = args.includes('--log');
  const [dir = '.', portText = '0'] = args.filter((a) => a !== '--log');
  const server = createServer(dir, logging ? (line) => console.log(JSON.stringify(line)) : null);
  server.listen(Number(portText), '127.0.0.1', () => {
    console.log(`serving http://127.0.0.1:${server.address().port}/`);
  });
  for (const sig of ['SIGINT', 'SIGTERM']) {
    process.on(sig, () => {
      server.close(() => process.exit(0));
      server.closeAllConnections();
    });
  }
}

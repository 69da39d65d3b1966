// SPDX-License-Identifier: GPL-3.0-or-later
// The page's service worker: keeps a copy of the page's own files, so that once opened
// the page works offline and installed. The network is asked first, and each answer
// renews the copy; without a network the copy answers. Nothing else is fetched.
'use strict';

const cacheName = 'ampelora-page';
// The page's files but this one, from files.txt beside it, written in when the page is
// built.
const files = ['./', ...'@PAGE_FILES@'.split(' ')];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
      fetch(request)
          .then((response) => {
            if (response.ok) {
              const copy = response.clone();
              caches.open(cacheName).then((cache) => cache.put(request, copy));
            }
            return response;
          })
          .catch(() => caches.match(request, {ignoreSearch: true}).then(
                     (cached) => cached || Response.error())));
});

// The effect preview: a worker thread that asks for the effects 0 to 159 one after another, with growing
// pauses, through a launcher that the game installs (it queues each launch to the main thread).
#pragma once

#include <cstdint>

// Asks for one effect on the local player; called on the preview's thread, so it must only queue.
using EffectPreviewLauncher = void (*)(int effectId);

void SetEffectPreviewLauncher(EffectPreviewLauncher launcher);
// Starts the preview unless it runs or no launcher is installed; false then.
bool StartEffectPreview();
// Waits for a running preview to finish (stop: at its next pause).
void FinishEffectPreview(bool stop);
// Whether an effect id is one the preview passes over.
bool IsSkippedByEffectPreview(int effectId);

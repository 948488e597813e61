/*
 * Gathers the events of many steps into one list in the order they were added, so a test can run
 * first and then count, filter or index them. Events are copied, so each step's own list may go.
 */
#pragma once
#include <algorithm>
#include <vector>

#include "physics/step.h"

// Every event of a run of steps, in order.
struct EventLog {
    std::vector<StepEvent> events;

    void add(const StepEvents& step)
    {
        for (const StepEvent& e : eventsOf(step)) events.push_back(e);
    }
    size_t count(StepEventKind kind) const
    {
        return static_cast<size_t>(
            std::count_if(events.begin(), events.end(), [kind](const StepEvent& e) { return e.kind == kind; }));
    }
    std::vector<StepEvent> of(StepEventKind kind) const
    {
        std::vector<StepEvent> found;
        for (const StepEvent& e : events)
            if (e.kind == kind) found.push_back(e);
        return found;
    }
};

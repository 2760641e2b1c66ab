#pragma once

namespace ravo {

// The process-wide slot of a service object: its constructor puts itself in, its
// destructor takes itself out. Whether self() makes one when the slot is empty stays
// each service's own rule.
template<typename T>
class Singleton
{
public:
    static T *instance() { return slot(); }
    static void set(T *object) { slot() = object; }
    // Empties the slot unless another object has taken it since.
    static void release(T *object)
    {
        if (slot() == object)
            slot() = nullptr;
    }

private:
    static T *&slot()
    {
        static T *object = nullptr;
        return object;
    }
};

} // namespace ravo
